#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/core/ref.hpp"
#include "platform/core/vec2.hpp"

namespace kestrune {

class ButtonController;
class Element;
class ElementFactory;
class Label;
class Popups;

inline constexpr int32_t DAILY_DAYS = 5;  // the tokens DAY 1 to DAY 5

// What the daily dialog offers.
struct DailyOffer {
    int32_t streak = 0;     // 0 to 4: the token of day streak + 1 is today's
    int32_t bonus = 0;      // the credits of the daily bonus before the multiplier
    int32_t vip_bonus = 0;  // per cent
    int32_t credits = 0;
    int32_t points = 0;
};

// The parts of a built dialog the reveal brings in.
struct DailyDialog {
    Ref<Element> dimmer;
    std::array<Ref<ButtonController>, DAILY_DAYS> days;
    Ref<Label> bonus, multiplier, vip_bonus;
    Ref<ButtonController> total;
    Ref<Element> collect;
};

// Where the token of day n (1 to 5) sits on its arc above the three boxes.
Vec2 DayTokenPosition(int32_t day);

// The daily dialog over `host`: the five day tokens, the bonus, multiplier and VIP-bonus boxes
// with their values hidden, the hidden total panel and the hidden "COLLECT" button, which runs
// `on_collect`. Nothing can be tapped but that button, once the reveal has shown it.
DailyDialog BuildDailyDialog(const Popups& popups, Element& host, Vec2 win_size,
                             const DailyOffer& offer, std::function<void()> on_collect);

}  // namespace kestrune
