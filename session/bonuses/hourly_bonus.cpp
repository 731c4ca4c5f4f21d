// The hourly bonus: its countdown on the lobby, the free-credits screen and the shop, refreshed
// once a second until it is ready, and its collect.
#include "platform/input/button.hpp"
#include "platform/system/wall_clock.hpp"
#include "platform/ui/label.hpp"
#include "play/widgets/float.hpp"
#include "screens/button_controller.hpp"
#include "session/bonuses/bonus_rules.hpp"
#include "session/game.hpp"
#include "session/state/stored_keys.hpp"

namespace kestrune {
namespace {

// The lobby coin's bob while the bonus waits to be collected.
constexpr float COIN_PERIOD = 1.5f;
constexpr float COIN_BASE = 20;
constexpr float COIN_HEIGHT = 30;
constexpr float CREDIT_SOUND_DELAY = 0.1f;

// The default is the empty text, so a key that was never written and one that holds an empty text
// look the same to the caller.
std::string StoredText(SecurePrefs& prefs, const std::string& name) {
    return Read(prefs, TextKey{name, ""});
}

}  // namespace

// Reads both moments as text and not as dates, so that a missing value can be told from an
// unreadable one: the first gets the first-start moment, the second is logged and treated as just
// collected.
void Game::LoadBonusMoments() {
    const Moment now = WholeSeconds(_clock.UtcNow());
    const std::string stored_hourly = StoredText(_prefs, HourlyKey(now).name);
    const std::string stored_daily = StoredText(_prefs, DailyKey(now).name);
    for (const auto& [name, text] : {std::pair{HourlyKey(now).name, stored_hourly},
                                     std::pair{DailyKey(now).name, stored_daily}}) {
        if (!text.empty() && !ParseMoment(text)) {
            _prefs.Log("stored \"" + name + "\" does not read as a date; a safe one is used");
        }
    }
    // The view points into the caller's string, so stored_hourly and stored_daily must outlive the
    // calls below.
    auto given = [](const std::string& text) -> std::optional<std::string_view> {
        if (text.empty()) return std::nullopt;
        return text;
    };
    hourly = LoadedHourly(given(stored_hourly), now);
    daily = LoadedDaily(given(stored_daily), now);
    // Written back at once so that the choice holds at the next start. Without this, a new
    // player's ten-minute wait would begin again at each launch until something else stored it.
    Write(_prefs, HourlyKey(now), hourly);
    Write(_prefs, DailyKey(now), daily);
}

// Writes only when a moment really changes, as UpdateTimer calls this on each refresh. If the
// clock goes back and leaves the hourly bonus 26 hours ahead, it becomes one hour from now.
void Game::KeepBonusMomentsInReach() {
    const Moment now = WholeSeconds(_clock.UtcNow());
    if (const Moment reach = HourlyInReach(hourly, now); reach != hourly) {
        hourly = reach;
        Write(_prefs, HourlyKey(now), hourly);
    }
    if (const Moment reach = DailyInReach(daily, now); reach != daily) {
        daily = reach;
        Write(_prefs, DailyKey(now), daily);
    }
}

// Brings the countdown up to date, or switches the bonus to ready once. After that isHourly ends
// the call early, so the coin's float is not restarted and "COLLECT" stays until GetHourly clears
// the flag.
void Game::UpdateTimer() {
    const UtcTime now = _clock.UtcNow();
    ticks = Ticks(now);
    if (isHourly) return;
    KeepBonusMomentsInReach();
    if (IsHourlyReady(hourly, now)) {
        isHourly = true;
        if (Float* coin = hourlyCoin_main.Get())
            coin->RunFloat(COIN_PERIOD, COIN_BASE, COIN_HEIGHT);
        SetHourlyClickable(true);
        SetHourlyTexts("COLLECT");
        return;
    }
    SetHourlyTexts(HourlyCountdown(hourly, now));
}

// Pays only while isHourly is set, so a second tap does nothing. The new moment is stored before
// the credits are added.
void Game::GetHourly() {
    if (!isHourly) return;
    PlaySound(sounds.creditSound, 1, CREDIT_SOUND_DELAY);
    PlaySound(sounds.buttonSound, 1);
    const Moment now = WholeSeconds(_clock.UtcNow());
    hourly = NextHourly(now);
    Write(_prefs, HourlyKey(now), hourly);
    wallet.ChangeCredit(CreditEvent::HourlyBonus, HOURLY_BONUS);
    // Must be cleared before UpdateTimer, which would otherwise return early and leave "COLLECT"
    // on the labels. After a collect at 12:00:00.4 the next moment is 13:00:00 and the labels show
    // "59:59".
    isHourly = false;
    SetHourlyClickable(false);
    UpdateTimer();
    if (Float* coin = hourlyCoin_main.Get()) coin->StopFloat(COIN_BASE);
}

void Game::SetHourlyTexts(std::string_view text) {
    for (const Ref<Label>& shown : {hourlyText_main, hourlyText_free, hourlyText_shop}) {
        if (Label* label = shown.Get()) label->text = std::string(text);
    }
}

// Each screen's button may be absent, so the Ref and the controller's button are both checked
// before use.
void Game::SetHourlyClickable(bool is_clickable) {
    for (const Ref<ButtonController>& shown :
         {hourlyButton_shop, hourlyButton_main, hourlyButton_free}) {
        if (ButtonController* controller = shown.Get()) {
            if (Button* button = controller->GetButton()) button->SetInteractable(is_clickable);
        }
    }
}

}  // namespace kestrune
