// The controller's first frame and its work on every frame.
#include <algorithm>
#include <limits>

#include "platform/audio/audio_source.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/locale/language.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "platform/system/wall_clock.hpp"
#include "play/spin/spin_cycle.hpp"
#include "session/bonuses/bonus_rules.hpp"
#include "session/bonuses/bonuses.hpp"
#include "session/economy/prices.hpp"
#include "session/game.hpp"
#include "session/state/stored_keys.hpp"

namespace kestrune {
namespace {

constexpr int64_t TICKS_PER_SECOND = 10'000'000;

// Stored counters as the game can use them: a value no run of the game could have written
// (an edited or damaged store) gives the key's default.
int32_t UsableBetIndex(int32_t stored) {
    return stored >= 0 && stored < static_cast<int32_t>(BET.size()) ? stored : 0;
}

int32_t UsableCount(int32_t stored) {
    return std::max(stored, 0);
}

// A stored percentage as a volume: an edited or damaged one is kept within 0 ... 100.
float StoredVolume(int32_t percent) {
    return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
}

}  // namespace

// Runs on the first frame, in this order: the lobby is built only once the player's state and
// the tables exist, and the daily dialog needs the lobby.
void Game::Start() {
    // What the first frame writes back (the bonus moments, the credits, the start counter, …)
    // is committed once, when it has all been read and set, not a flush for each.
    SecurePrefs::Batch first_frame_writes(_prefs);

    // 1-2. The stored switches; the ambient music.
    isSound = Read(_prefs, IsSoundKey());
    isBGM = Read(_prefs, IsBGMKey());
    is_reminders = Read(_prefs, IsRemindersKey());
    soundVolume = StoredVolume(Read(_prefs, SoundVolumeKey()));
    musicVolume = StoredVolume(Read(_prefs, MusicVolumeKey()));
    ApplyVolumes();
    isReview = Read(_prefs, IsReviewKey());
    isNoAD = false;
    if (isBGM && backgroundSource != nullptr) backgroundSource->Play();

    // 3. The bonus moments, written back at once.
    _bonuses->LoadBonusMoments();

    // 4-5. The player's credits and VIP points, the bet and the spin counters.
    LoadCash();
    SettlePendingSpin();
    GetSpinCycle().SetBetIndex(UsableBetIndex(Read(_prefs, BetIndexKey())));
    spin._win = 0;
    GetSpinCycle().spin_count = UsableCount(Read(_prefs, SpinCountKey()));
    spin.lucky_timer = 0;
    GetSpinCycle().isSpinning = false;

    // 6-8. No machine's tables until one is opened (the controller is made with empty ones),
    // no identical groups; the price texts last known; the VIP rank comes with the VIP points.
    spin.identicals.Clear();
    PRICES = PricesFromStored(Read(_prefs, PricesKey()));

    // 9-10. The four layers, then the lobby.
    Stage& stage = GetElement().GetStage();
    mainView = stage.FindLayer("MainView");
    gameView = stage.FindLayer("GameView");
    shopView = stage.FindLayer("ShopView");
    bannerView = stage.FindLayer("BannerView");
    if (gameView != nullptr) gameView->SetActive(false);  // the lobby is the first screen
    InitMainView();

    // 11-12. The start counter; the daily dialog when due, else (after the first start) the
    // cross-promotion banner.
    const int32_t open_count = UsableCount(Read(_prefs, OpenCountKey()));
    Write(_prefs, OpenCountKey(),
          std::min(open_count, std::numeric_limits<int32_t>::max() - 1) + 1);
    if (IsDailyDue(_bonuses->daily, WholeSeconds(_clock.UtcNow()))) {
        ShowDaily();
    } else if (open_count > 0) {
        stage.StartSequence(WWWBannerInfo());
    }

    // 13-17. Notifications, the ad services, the purchasing service.
    stage.StartSequence(RequestNotificationPermission());
    SendNotifications();
    StartAds();
    stage.StartSequence(InitializePurchasing());
}

void Game::Update(float /*dt*/) {
    KeepSaving();
    if (isHourly) return;
    // A new whole second, also when the clock was set back: the countdown never freezes.
    const int64_t now_ticks = Ticks(_clock.UtcNow());
    if (now_ticks / TICKS_PER_SECOND != _bonuses->ticks / TICKS_PER_SECOND) UpdateTimer();
}

std::string Game::Language() const {
    return kestrune::Language();
}

}  // namespace kestrune
