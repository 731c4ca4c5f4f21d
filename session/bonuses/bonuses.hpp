#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"
#include "session/state/stored_value.hpp"

namespace kestrune {

class ButtonController;
class Element;
class Float;
class Game;
class Label;

// The hourly and the daily bonus: their stored moments, the countdown refreshed once a second,
// the collects, and the daily dialog with its reveal. The screens that show the hourly bonus
// (the lobby, the free-credits screen, the shop) register their button with it; it knows no
// screen by name, and a button that goes takes its registration with it.
class Bonuses {
  public:
    explicit Bonuses(Game& game);

    void UpdateTimer();
    void GetHourly();
    void ShowDaily();
    void GetDaily();
    void PayDaily(int32_t streak, int32_t credits, int32_t points);
    Sequence RunDailyEffect(Ref<ButtonController> day, Ref<Label> bonus, Ref<Label> multiplier,
                            Ref<Label> vip_bonus, Ref<ButtonController> total, int32_t value,
                            std::function<void()> callback);

    // The stored moments read as the first frame starts with them, and kept within reach of
    // the clock when it moves back.
    void LoadBonusMoments();
    void KeepBonusMomentsInReach();

    // A screen's hourly-bonus button, clickable once the bonus is ready, with its caption (the
    // countdown or "COLLECT") and, on the lobby, the coin that bobs while the bonus waits.
    void KeepHourlyButton(Element& button, Label* caption, Float* coin = nullptr);
    // How many registered buttons are still there.
    std::size_t HourlyButtonCount() { return HourlyWidgets().size(); }

    Moment hourly{};
    Moment daily{};
    int64_t ticks = 0;  // UTC time of the last timer refresh, in 100 ns units
    bool isDailyView = false;

  private:
    // One registered hourly button; gone with its button.
    struct HourlyWidget {
        Ref<ButtonController> button;
        Ref<Label> caption;
        Ref<Float> coin;
    };
    // The registered buttons whose screens are still there.
    const std::vector<HourlyWidget>& HourlyWidgets();
    void SetHourlyTexts(std::string_view text);
    void SetHourlyClickable(bool is_clickable);
    void SetHourlyCoins(bool is_floating);

    Game& _game;
    std::vector<HourlyWidget> _hourly_widgets;
    Ref<Element> _daily_dialog;
};

}  // namespace kestrune
