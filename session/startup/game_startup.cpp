// The controller's first frame, its work on every frame, and the app going to the background
// and coming back.
#include <chrono>

#include "platform/app/app.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/play_sound.hpp"
#include "platform/core/element.hpp"
#include "platform/core/screen_geometry.hpp"
#include "platform/core/stage.hpp"
#include "platform/locale/language.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "platform/system/wall_clock.hpp"
#include "session/game.hpp"
#include "session/state/stored_keys.hpp"

namespace kestrune {
namespace {

Moment UtcSeconds(const WallClock& clock) {
    return std::chrono::floor<std::chrono::seconds>(clock.UtcNow());
}

int64_t UtcTicks(const WallClock& clock) {
    // 100-nanosecond units, as the timer refresh counts them.
    return std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(
               clock.UtcNow().time_since_epoch())
        .count();
}

}  // namespace

void Game::Start() {
    const Moment now = UtcSeconds(_clock);

    // 1-2. Stored switches; the ambient music.
    isSound = Read(_prefs, IsSoundKey());
    isBGM = Read(_prefs, IsBGMKey());
    isReview = Read(_prefs, IsReviewKey());
    isNoAD = false;
    if (isBGM && backgroundSource != nullptr) backgroundSource->Play();

    // 3. Bonus moments, written back at once.
    hourly = Read(_prefs, HourlyKey(now));
    daily = Read(_prefs, DailyKey(now));
    Write(_prefs, HourlyKey(now), hourly);
    Write(_prefs, DailyKey(now), daily);

    // 4-8. The player's state, the spin counters and the VIP rank (the tables are constants).
    LoadCash();
    _bet_index = Read(_prefs, BetIndexKey());
    spin._win = 0;
    spin_count = Read(_prefs, SpinCountKey());
    spin.lucky_timer = 0;
    isSpinning = false;

    // 9-10. The four layers, then the lobby.
    Stage& stage = GetElement().GetStage();
    mainView = stage.FindLayer("MainView");
    gameView = stage.FindLayer("GameView");
    shopView = stage.FindLayer("ShopView");
    bannerView = stage.FindLayer("BannerView");
    InitMainView();

    // 11-12. The start counter; the daily dialog when due, else the cross-promotion fetch.
    const int32_t open_count = Read(_prefs, OpenCountKey());
    Write(_prefs, OpenCountKey(), open_count + 1);
    if (daily <= now) {
        ShowDaily();
    } else if (open_count > 0) {
        stage.StartSequence(WWWBannerInfo());
    }

    // 13-17. Notifications, the ad services and the purchasing service.
    stage.StartSequence(RequestNotificationPermission());
    SendNotifications();
    stage.StartSequence(InitializePurchasing());
}

void Game::Update(float /*dt*/) {
    if (isHourly) return;
    const int64_t now_ticks = UtcTicks(_clock);
    if (now_ticks / 10'000'000 > ticks / 10'000'000) UpdateTimer();
}

void Game::OnBackground() {
    SendNotifications();
}

void Game::OnForeground() {
    const Moment now = UtcSeconds(_clock);
    const std::optional<Moment> shown = Read(_prefs, BannerKey());
    if (!shown) {
        Write(_prefs, BannerKey(), now);
        return;
    }
    if (mainView != nullptr && daily <= now) {
        ShowDaily();
    } else if (*shown + std::chrono::hours{2} < now) {
        GetElement().GetStage().StartSequence(WWWBannerInfo());
    }
}

void Game::PlaySound(const AudioClipPtr& clip, float volumn, float delay) {
    if (audioSource == nullptr) return;
    kestrune::PlaySound(*audioSource, clip, volumn, delay, isSound);
}

std::string Game::Language() const {
    return kestrune::Language();
}

void Game::SetDragThreshold() {
    _app.Input().SetDragThreshold(DragThresholdPixels(_app.Geometry().dpi, dragThresholdCM));
}

void Game::ResizeViews(float banner_height, bool pixel) {
    BANNER_HEIGHT = ReportedBannerHeight(_app.Geometry(), banner_height, pixel);
    if (Element* bottom = mainBottom.Get()) {
        bottom->size = {WIN_SIZE.x,
                        BANNER_HEIGHT + SAFE_POSITION.y + (WIN_SIZE.y - SAFE_SIZE.y) * 0.5f + 122};
    }
}

}  // namespace kestrune
