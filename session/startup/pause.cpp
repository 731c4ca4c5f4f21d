// The app going to the background (the window minimised, the phone's home screen) and coming
// back.
#include <chrono>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/system/wall_clock.hpp"
#include "services/purchases/game_purchases.hpp"
#include "session/bonuses/bonus_rules.hpp"
#include "session/bonuses/bonuses.hpp"
#include "session/game.hpp"
#include "session/state/stored_keys.hpp"

namespace kestrune {

// Every reminder counts from the moment the player left.
void Game::OnBackground() {
    SendNotifications();
}

void Game::OnForeground() {
    // A store that could not be reached so far may be there now.
    _game_purchases->RetryInitialization();
    const Moment now = WholeSeconds(_clock.UtcNow());
    const std::optional<Moment> shown = Read(_prefs, BannerKey());
    // The first return ever notes when the banner's two hours start; a daily bonus due by then
    // is offered all the same.
    if (!shown) Write(_prefs, BannerKey(), now);
    _bonuses->KeepBonusMomentsInReach();
    if (mainView != nullptr && IsDailyDue(_bonuses->daily, now)) {
        ShowDaily();
    } else if (shown && *shown + std::chrono::hours{2} < now) {
        GetElement().GetStage().StartSequence(WWWBannerInfo());
    }
}

}  // namespace kestrune
