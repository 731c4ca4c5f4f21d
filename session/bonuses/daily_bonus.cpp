// The daily bonus: its dialog over the lobby with the timed reveal, and its collect, which
// grows with the streak of consecutive UTC days and the VIP rank and can raise the rank.
#include <string>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/system/wall_clock.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "play/widgets/number.hpp"
#include "play/widgets/object_animation.hpp"
#include "play/widgets/sprite_animation.hpp"
#include "screens/button_controller.hpp"
#include "screens/daily/daily_dialog.hpp"
#include "session/bonuses/bonus_rules.hpp"
#include "session/bonuses/bonuses.hpp"
#include "session/economy/economy_rules.hpp"
#include "session/game.hpp"
#include "session/state/stored_keys.hpp"

namespace kestrune {
namespace {

// The fractions are channels over 255: 0.92156863 is 235/255 and 0.015686275 is 4/255.
constexpr Color TODAY_YELLOW{1, 0.92156863f, 0.015686275f, 1};
constexpr float COIN_LIGHT_FPS = 3;

// Scales handed to ObjectAnimation: TODAY_POP ends at 1.1, so today's token stays a tenth larger,
// while the other three shapes end at normal size.
struct PopShape {
    float start, max, final_scale;
};
constexpr PopShape TODAY_POP{1, 1.3f, 1.1f};
constexpr PopShape VALUE_POP{0.5f, 1.1f, 1};
constexpr PopShape TOTAL_POP{0.8f, 1.02f, 1};
constexpr PopShape COLLECT_POP{0.7f, 1.05f, 1};

// Reuses the element's ObjectAnimation when there is one, so repeated pops do not pile up
// components.
void Pop(Element& element, PopShape shape) {
    ObjectAnimation* pop = element.GetComponent<ObjectAnimation>();
    if (pop == nullptr) pop = &element.AddComponent<ObjectAnimation>();
    pop->Pop(shape.start, shape.max, shape.final_scale);
}

}  // namespace

void Bonuses::ShowDaily() {
    const Moment now = WholeSeconds(_game.Clock().UtcNow());
    if (isDailyView || _game.mainView == nullptr || !IsDailyDue(daily, now)) return;
    // The streak has to be worked out before a collect, since PayDaily overwrites both daily and
    // the stored day it is derived from. It also picks the token in dialog.days, so it must stay
    // in that list's range.
    const int32_t streak = DailyStreak(daily, Read(_game.Prefs(), DayKey()), now);
    const int32_t rank = _game.Rank();
    const DailyAmount amount = GetDailyAmount(streak, rank);
    // VIP_BONUS_DAILY has seven entries, so the rank must be 0 to 6; rank 3, for example, shows
    // 200.
    const DailyOffer offer{.streak = streak,
                           .bonus = DAILY_BONUS,
                           .vip_bonus = VIP_BONUS_DAILY[static_cast<std::size_t>(rank)],
                           .credits = amount.credits,
                           .points = amount.vip};
    // The collect pays what the dialog shows, also when it was left open past 00:00 UTC.
    DailyDialog dialog = BuildDailyDialog(
        _game.GetPopups(), *_game.mainView, _game.WIN_SIZE, offer, [this, streak, amount] {
            _game.PlaySound(_game.sounds.buttonSound, 1);
            PayDaily(streak, amount.credits, amount.vip);
            // Cleared even when PayDaily finds nothing due, so that a later ShowDaily is not
            // blocked.
            isDailyView = false;
            if (Element* shown = _daily_dialog.Get()) shown->Destroy();
            // The first start's cross-promotion waits for the first collect.
            if (Read(_game.Prefs(), OpenCountKey()) > 1)
                _game.GetElement().GetStage().StartSequence(_game.WWWBannerInfo());
        });
    _daily_dialog = dialog.dimmer;
    isDailyView = true;
    // The callback runs seconds later, when the dialog may be gone, so it keeps a Ref and looks
    // the button up then.
    const Ref<Element> collect = dialog.collect;
    auto show_collect = [this, collect] {
        Element* button = collect.Get();
        if (button == nullptr) return;
        _game.PlaySound(_game.sounds.adjustSound, 1);
        Pop(*button, COLLECT_POP);
    };
    // On the controller, not on the dialog: the reveal goes on while the lobby is hidden.
    _game.GetElement().GetStage().StartSequence(RunDailyEffect(
        dialog.days[static_cast<std::size_t>(streak)], dialog.bonus, dialog.multiplier,
        dialog.vip_bonus, dialog.total, amount.credits, show_collect));
}

// The Refs are taken by value, so they live in the coroutine's frame, and they are looked up only
// after the waits because the dialog can close in between. With the waits below, the total starts
// counting after about 2 + 0.3 + (0.3 + 0.3 + 0.5) + 0.5 = 3.9 seconds. The Bonuses object must
// outlive the sequence, which goes on using _game between the waits.
Sequence Bonuses::RunDailyEffect(Ref<ButtonController> day, Ref<Label> bonus, Ref<Label> multiplier,
                                 Ref<Label> vip_bonus, Ref<ButtonController> total, int32_t value,
                                 std::function<void()> callback) {
    co_await WaitSeconds(2);
    if (ButtonController* today = day.Get()) {
        _game.PlaySound(_game.sounds.adjustSound, 1);
        Element& token = today->GetElement();
        token.MoveToFront();
        Pop(token, TODAY_POP);
        if (Label* label = today->GetLabel()) {
            label->color = TODAY_YELLOW;
            label->text = "TODAY";
        }
    }
    co_await WaitSeconds(0.3f);
    const std::pair<Ref<Label>, float> values[3] = {
        {bonus, 0.3f}, {multiplier, 0.3f}, {vip_bonus, 0.5f}};
    for (const auto& [shown, pause] : values) {
        if (Label* label = shown.Get()) {
            _game.PlaySound(_game.sounds.bonusReelSound, 1);
            Pop(label->GetElement(), VALUE_POP);
            label->color = WHITE;
        }
        // Waits even when the label is gone, so the pace of the later steps stays the same.
        co_await WaitSeconds(pause);
    }
    if (ButtonController* panel = total.Get()) {
        Pop(panel->GetElement(), TOTAL_POP);
        if (Image* image = panel->GetImage()) image->color = WHITE;
    }
    co_await WaitSeconds(0.5f);
    // Looked up afresh after the half second. If the panel is gone or has no label, the callback
    // is not called, as it is reached only through the counter.
    ButtonController* panel = total.Get();
    if (panel == nullptr) co_return;
    if (Label* label = panel->GetLabel()) {
        Element& digits = label->GetElement();
        Number* counter = digits.GetComponent<Number>();
        if (counter == nullptr) counter = &digits.AddComponent<Number>();
        counter->SetAudio([this] { _game.PlaySound(_game.sounds.creditSound, 1); });
        counter->SetNumberWithAnimation(value, std::move(callback));
    }
    Element& light = panel->GetElement().AddChild(_game.Factory().CreateImage("", "", {0, 0}));
    auto& frames = light.AddComponent<SpriteAnimation>();
    frames.SetSprites("Images/daily_coin_light", COIN_LIGHT_FPS);
    frames.Play(COIN_LIGHT_FPS, true);
}

// Works the figures out at the moment of the call, whereas the dialog's collect pays the ones
// fixed when it opened. The due check is left to PayDaily.
void Bonuses::GetDaily() {
    _game.PlaySound(_game.sounds.buttonSound, 1);
    const int32_t streak =
        DailyStreak(daily, Read(_game.Prefs(), DayKey()), WholeSeconds(_game.Clock().UtcNow()));
    const DailyAmount amount = GetDailyAmount(streak, _game.Rank());
    PayDaily(streak, amount.credits, amount.vip);
}

void Bonuses::PayDaily(int32_t streak, int32_t credits, int32_t points) {
    const Moment now = WholeSeconds(_game.Clock().UtcNow());
    // Only a bonus that is due is paid, whoever asks.
    if (!IsDailyDue(daily, now)) return;
    // The streak and the next moment are stored before the credits change, so a repeated call is
    // judged by the new moment, not by the one just paid.
    Write(_game.Prefs(), DayKey(), StoredDayAfter(streak));
    daily = NextDaily(now);
    Write(_game.Prefs(), DailyKey(now), daily);
    // The points may lift the rank: a total of 1990 that gains 10 reaches 2000, the Emerald
    // threshold. The amounts passed in were worked out from the rank held before.
    const bool is_rank_up = _game.wallet.ChangeCredit(CreditEvent::DailyBonus, credits, points);
    _game.RefreshVIPDisplays();
    if (!is_rank_up || _game.mainView == nullptr) return;
    // Rank() is read after the change, so the message names the new rank.
    _game.ShowConfirm(*_game.mainView, "VIP RANK UP!",
                      "You are now a <color=#ffff00ff>" + GetVIPNameUpper(_game.Rank()) +
                          "</color> VIP!\nCheck your VIP benefits!",
                      "OK", "LATER", [this](bool is_ok) {
                          if (!is_ok) return;
                          _game.PlaySound(_game.sounds.buttonSound, 1);
                          _game.ShowVIP();
                      });
}

// ---- the controller's operations ---------------------------------------------------------

void Game::ShowDaily() {
    _bonuses->ShowDaily();
}

void Game::GetDaily() {
    _bonuses->GetDaily();
}

void Game::PayDaily(int32_t streak, int32_t credits, int32_t points) {
    _bonuses->PayDaily(streak, credits, points);
}

// An ordinary function, not a coroutine: it returns the very sequence that Bonuses makes.
Sequence Game::RunDailyEffect(Ref<ButtonController> day, Ref<Label> bonus, Ref<Label> multiplier,
                              Ref<Label> vip_bonus, Ref<ButtonController> total, int32_t value,
                              std::function<void()> callback) {
    return _bonuses->RunDailyEffect(std::move(day), std::move(bonus), std::move(multiplier),
                                    std::move(vip_bonus), std::move(total), value,
                                    std::move(callback));
}

}  // namespace kestrune
