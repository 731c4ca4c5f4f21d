// The hourly bonus: its countdown on the lobby, the free-credits screen and the shop, refreshed
// once a second until it is ready, and its collect.
#include "platform/core/element.hpp"
#include "platform/input/button.hpp"
#include "platform/system/wall_clock.hpp"
#include "platform/ui/label.hpp"
#include "play/widgets/float.hpp"
#include "screens/button_controller.hpp"
#include "session/bonuses/bonus_rules.hpp"
#include "session/bonuses/bonuses.hpp"
#include "session/game.hpp"
#include "session/state/stored_keys.hpp"

namespace kestrune {
namespace {

// The lobby coin's bob while the bonus waits to be collected.
constexpr float COIN_PERIOD = 1.5f;
constexpr float COIN_BASE = 20;
constexpr float COIN_HEIGHT = 30;
constexpr float CREDIT_SOUND_DELAY = 0.1f;

// Reads the moment's key as plain text, so that LoadBonusMoments can tell a text that does not
// parse from a proper moment.
std::string StoredText(SecurePrefs& prefs, const std::string& name) {
    return Read(prefs, TextKey{name, ""});
}

}  // namespace

// Only keeps the controller. The stored moments come in with LoadBonusMoments, which must run
// before the timer or the daily dialog relies on them.
Bonuses::Bonuses(Game& game) : _game(game) {}

void Bonuses::LoadBonusMoments() {
    SecurePrefs& prefs = _game.Prefs();
    const Moment now = WholeSeconds(_game.Clock().UtcNow());
    const std::string stored_hourly = StoredText(prefs, HourlyKey(now).name);
    const std::string stored_daily = StoredText(prefs, DailyKey(now).name);
    for (const auto& [name, text] : {std::pair{HourlyKey(now).name, stored_hourly},
                                     std::pair{DailyKey(now).name, stored_daily}}) {
        if (!text.empty() && !ParseMoment(text)) {
            prefs.Log("stored \"" + name + "\" does not read as a date; a safe one is used");
        }
    }
    // The view points into the caller's string, so stored_hourly and stored_daily have to stay
    // alive as named locals through the two loads below.
    auto given = [](const std::string& text) -> std::optional<std::string_view> {
        if (text.empty()) return std::nullopt;
        return text;
    };
    hourly = LoadedHourly(given(stored_hourly), now);
    daily = LoadedDaily(given(stored_daily), now);
    Write(prefs, HourlyKey(now), hourly);
    Write(prefs, DailyKey(now), daily);
}

// The timer calls this at each refresh while counting down, so the store is written only when a
// moment really had to move.
void Bonuses::KeepBonusMomentsInReach() {
    SecurePrefs& prefs = _game.Prefs();
    const Moment now = WholeSeconds(_game.Clock().UtcNow());
    if (const Moment reach = HourlyInReach(hourly, now); reach != hourly) {
        hourly = reach;
        Write(prefs, HourlyKey(now), hourly);
    }
    if (const Moment reach = DailyInReach(daily, now); reach != daily) {
        daily = reach;
        Write(prefs, DailyKey(now), daily);
    }
}

void Bonuses::UpdateTimer() {
    const UtcTime now = _game.Clock().UtcNow();
    // Refreshed before the early return, so ticks goes on advancing while the bonus waits to be
    // collected.
    ticks = Ticks(now);
    if (_game.isHourly) return;
    // Comes before the readiness check and the countdown, so both use the corrected moment after
    // the clock was set back.
    KeepBonusMomentsInReach();
    if (IsHourlyReady(hourly, now)) {
        // The flag makes the switch happen once: later refreshes return early until GetHourly
        // clears it.
        _game.isHourly = true;
        SetHourlyCoins(true);
        SetHourlyClickable(true);
        SetHourlyTexts("COLLECT");
        return;
    }
    SetHourlyTexts(HourlyCountdown(hourly, now));
}

void Bonuses::GetHourly() {
    if (!_game.isHourly) return;
    // Heard second although asked for first: it is delayed by 0.1 seconds, the button sound is
    // not.
    _game.PlaySound(_game.sounds.creditSound, 1, CREDIT_SOUND_DELAY);
    _game.PlaySound(_game.sounds.buttonSound, 1);
    const Moment now = WholeSeconds(_game.Clock().UtcNow());
    hourly = NextHourly(now);
    Write(_game.Prefs(), HourlyKey(now), hourly);
    _game.wallet.ChangeCredit(CreditEvent::HourlyBonus, HOURLY_BONUS);
    // Has to be cleared before UpdateTimer, which would otherwise return early and leave "COLLECT"
    // on the captions.
    _game.isHourly = false;
    SetHourlyClickable(false);
    UpdateTimer();
    SetHourlyCoins(false);
}

// Sets only whether the button can be clicked. Until the bonus is ready, the next refresh fills in
// the caption; once it is ready, UpdateTimer no longer touches captions or coins, so a screen
// registering then must bring its own.
void Bonuses::KeepHourlyButton(Element& button, Label* caption, Float* coin) {
    ButtonController& controller =
        button.AddComponent<ButtonController>().Init(nullptr, caption, nullptr);
    _hourly_widgets.push_back({.button = &controller, .caption = caption, .coin = coin});
    if (Button* clickable = button.GetComponent<Button>())
        clickable->SetInteractable(_game.isHourly);
}

// Stale entries are dropped here, on use, so no screen has to unregister. The reference is to the
// member itself: adding a button while looping over it could invalidate the loop.
const std::vector<Bonuses::HourlyWidget>& Bonuses::HourlyWidgets() {
    std::erase_if(_hourly_widgets, [](const HourlyWidget& widget) {
        return !widget.button && !widget.caption && !widget.coin;
    });
    return _hourly_widgets;
}

void Bonuses::SetHourlyTexts(std::string_view text) {
    for (const HourlyWidget& widget : HourlyWidgets()) {
        if (Label* label = widget.caption.Get()) label->text = std::string(text);
    }
}

void Bonuses::SetHourlyClickable(bool is_clickable) {
    for (const HourlyWidget& widget : HourlyWidgets()) {
        if (ButtonController* controller = widget.button.Get()) {
            if (Button* button = controller->GetButton()) button->SetInteractable(is_clickable);
        }
    }
}

void Bonuses::SetHourlyCoins(bool is_floating) {
    for (const HourlyWidget& widget : HourlyWidgets()) {
        if (Float* coin = widget.coin.Get()) {
            if (is_floating) {
                coin->RunFloat(COIN_PERIOD, COIN_BASE, COIN_HEIGHT);
            } else {
                coin->StopFloat(COIN_BASE);
            }
        }
    }
}

// ---- the controller's operations ---------------------------------------------------------

void Game::UpdateTimer() {
    _bonuses->UpdateTimer();
}

void Game::GetHourly() {
    _bonuses->GetHourly();
}

void Game::KeepHourlyButton(Element& button, Label* caption, Float* coin) {
    _bonuses->KeepHourlyButton(button, caption, coin);
}

}  // namespace kestrune
