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
#include "session/bonuses/bonus_rules.hpp"
#include "session/bonuses/daily_dialog.hpp"
#include "session/economy/economy_rules.hpp"
#include "session/game.hpp"
#include "session/state/stored_keys.hpp"

namespace kestrune {
namespace {

constexpr Color TODAY_YELLOW{1, 0.92156863f, 0.015686275f, 1};
constexpr float COIN_LIGHT_FPS = 3;

struct PopShape {
    float start, max, final_scale;
};
constexpr PopShape TODAY_POP{1, 1.3f, 1.1f};
constexpr PopShape VALUE_POP{0.5f, 1.1f, 1};
constexpr PopShape TOTAL_POP{0.8f, 1.02f, 1};
constexpr PopShape COLLECT_POP{0.7f, 1.05f, 1};

void Pop(Element& element, PopShape shape) {
    ObjectAnimation* pop = element.GetComponent<ObjectAnimation>();
    if (pop == nullptr) pop = &element.AddComponent<ObjectAnimation>();
    pop->Pop(shape.start, shape.max, shape.final_scale);
}

}  // namespace

void Game::ShowDaily() {
    const Moment now = WholeSeconds(_clock.UtcNow());
    if (isDailyView || mainView == nullptr || !IsDailyDue(daily, now)) return;
    const int32_t streak = DailyStreak(daily, Read(_prefs, DayKey()), now);
    const DailyAmount amount = GetDailyAmount(streak, Rank());
    const DailyOffer offer{.streak = streak,
                           .vip_bonus = VIP_BONUS_DAILY[static_cast<std::size_t>(Rank())],
                           .credits = amount.credits,
                           .points = amount.vip};
    // The collect pays what the dialog shows, also when it was left open past 00:00 UTC.
    DailyDialog dialog =
        BuildDailyDialog(_popups, *mainView, WIN_SIZE, offer, [this, streak, amount] {
            PlaySound(sounds.buttonSound, 1);
            PayDaily(streak, amount.credits, amount.vip);
            isDailyView = false;
            if (Element* shown = _daily_dialog.Get()) shown->Destroy();
            // The first start's cross-promotion waits for the first collect.
            if (Read(_prefs, OpenCountKey()) > 1)
                GetElement().GetStage().StartSequence(WWWBannerInfo());
        });
    _daily_dialog = dialog.dimmer;
    isDailyView = true;
    const Ref<Element> collect = dialog.collect;
    auto show_collect = [this, collect] {
        Element* button = collect.Get();
        if (button == nullptr) return;
        PlaySound(sounds.adjustSound, 1);
        Pop(*button, COLLECT_POP);
    };
    // On the controller, not on the dialog: the reveal goes on while the lobby is hidden.
    GetElement().GetStage().StartSequence(RunDailyEffect(
        dialog.days[static_cast<std::size_t>(streak)], dialog.bonus, dialog.multiplier,
        dialog.vip_bonus, dialog.total, amount.credits, show_collect));
}

Sequence Game::RunDailyEffect(Ref<ButtonController> day, Ref<Label> bonus, Ref<Label> multiplier,
                              Ref<Label> vip_bonus, Ref<ButtonController> total, int32_t value,
                              std::function<void()> callback) {
    co_await WaitSeconds(2);
    if (ButtonController* today = day.Get()) {
        PlaySound(sounds.adjustSound, 1);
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
            PlaySound(sounds.bonusReelSound, 1);
            Pop(label->GetElement(), VALUE_POP);
            label->color = WHITE;
        }
        co_await WaitSeconds(pause);
    }
    if (ButtonController* panel = total.Get()) {
        Pop(panel->GetElement(), TOTAL_POP);
        if (Image* image = panel->GetImage()) image->color = WHITE;
    }
    co_await WaitSeconds(0.5f);
    ButtonController* panel = total.Get();
    if (panel == nullptr) co_return;
    if (Label* label = panel->GetLabel()) {
        Element& digits = label->GetElement();
        Number* counter = digits.GetComponent<Number>();
        if (counter == nullptr) counter = &digits.AddComponent<Number>();
        counter->SetAudio([this] { PlaySound(sounds.creditSound, 1); });
        counter->SetNumberWithAnimation(value, std::move(callback));
    }
    Element& light = panel->GetElement().AddChild(_factory.CreateImage("", "", {0, 0}));
    auto& frames = light.AddComponent<SpriteAnimation>();
    frames.SetSprites("Images/daily_coin_light", COIN_LIGHT_FPS);
    frames.Play(COIN_LIGHT_FPS, true);
}

void Game::GetDaily() {
    PlaySound(sounds.buttonSound, 1);
    const int32_t streak =
        DailyStreak(daily, Read(_prefs, DayKey()), WholeSeconds(_clock.UtcNow()));
    const DailyAmount amount = GetDailyAmount(streak, Rank());
    PayDaily(streak, amount.credits, amount.vip);
}

void Game::PayDaily(int32_t streak, int32_t credits, int32_t points) {
    const Moment now = WholeSeconds(_clock.UtcNow());
    // Only a bonus that is due is paid, whoever asks.
    if (!IsDailyDue(daily, now)) return;
    Write(_prefs, DayKey(), StoredDayAfter(streak));
    daily = NextDaily(now);
    Write(_prefs, DailyKey(now), daily);
    const bool is_rank_up = wallet.ChangeCredit(CreditEvent::DailyBonus, credits, points);
    RefreshVIPDisplays();
    if (!is_rank_up || mainView == nullptr) return;
    ShowConfirm(*mainView, "VIP RANK UP!",
                "You are now a <color=#ffff00ff>" + GetVIPNameUpper(Rank()) +
                    "</color> VIP!\nCheck your VIP benefits!",
                "OK", "LATER", [this](bool is_ok) {
                    if (!is_ok) return;
                    PlaySound(sounds.buttonSound, 1);
                    ShowVIP();
                });
}

}  // namespace kestrune
