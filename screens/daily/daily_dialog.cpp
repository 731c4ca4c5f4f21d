#include "screens/daily/daily_dialog.hpp"

#include <cmath>
#include <string>

#include "platform/core/element.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "play/widgets/number_format.hpp"
#include "screens/button_controller.hpp"
#include "screens/element_factory.hpp"
#include "screens/element_placing.hpp"
#include "screens/popups.hpp"

namespace kestrune {
namespace {

constexpr Color YELLOW{1, 0.92156863f, 0.015686275f, 1};
constexpr float TOKEN_SCALE = 0.85f;

}  // namespace

Vec2 DayTokenPosition(int32_t day) {
    const float k = static_cast<float>(day - 3);
    const float sign = k > 0 ? 1.0f : (k < 0 ? -1.0f : 0.0f);
    return {sign * std::pow(std::abs(k), 0.95f) * 110, 270 - 10 * k * k};
}

DailyDialog BuildDailyDialog(const Popups& popups, Element& host, Vec2 win_size,
                             const DailyOffer& offer, std::function<void()> on_collect) {
    const ElementFactory& f = popups.Factory();
    DailyDialog dialog;
    Element& dimmer = popups.AddDimmer(host, "DailyBonus", win_size);
    dialog.dimmer = &dimmer;
    Element& panel = AddAt(dimmer, f.CreateImage("", "Images/popup_daily", {540, 540}), {0, -47});
    AddAt(panel, f.CreateImage("", "Images/popup_daily_top", {0, 0}), {0, 317});
    AddAt(panel, f.CreateImage("", "Images/daily_title", {0, 0}), {0, 387});

    for (int32_t n = 1; n <= DAILY_DAYS; ++n) {
        const std::string day = std::to_string(n);
        Element& token = AddAt(panel, f.CreateImage("Day" + day, "Images/dailyx" + day, {0, 0}),
                               DayTokenPosition(n));
        token.scale = {TOKEN_SCALE, TOKEN_SCALE};
        Element& plate = AddAt(token, f.CreateImage("", "Images/daily_day_bg", {0, 0}), {0, -55});
        Element& label = AddAt(
            plate, f.CreateLabel("", COMMON_FONT, "DAY " + day, 25, WHITE, {160, 60}), {0, 0});
        dialog.days[static_cast<std::size_t>(n - 1)] =
            &token.AddComponent<ButtonController>().Init(nullptr, LabelOf(label), nullptr);
    }

    struct Box {
        float x;
        std::string value;
        float value_width;
        const char* caption;
        const char* icon;
    };
    const Box boxes[3] = {
        {-165, FormatNumber(offer.bonus), 160, "BONUS", "Images/daily_coin1"},
        {0, "x" + std::to_string(offer.streak + 1), 160, "MULTIPLIER", "Images/daily_coin2"},
        {165, "+" + std::to_string(offer.vip_bonus) + "%", 180, "VIP BONUS", "Images/daily_coin3"},
    };
    std::array<Ref<Label>, 3> values;
    for (std::size_t i = 0; i < 3; ++i) {
        const Box& b = boxes[i];
        Element& box = AddAt(panel, f.CreateImage("", "Images/bt_rect", {150, 140}), {b.x, 50});
        Element& value = AddAt(
            box, f.CreateLabel("", COMMON_FONT, b.value, 45, WHITE, {b.value_width, 60}), {0, -10});
        value.scale = {0, 0};
        values[i] = LabelOf(value);
        AddAt(box, f.CreateLabel("", COMMON_FONT, b.caption, 25, YELLOW, {160, 60}), {0, -50});
        AddAt(box, f.CreateImage("", b.icon, {0, 0}), {0, 55});
    }
    dialog.bonus = values[0];
    dialog.multiplier = values[1];
    dialog.vip_bonus = values[2];

    Element& total =
        AddAt(panel, f.CreateImage("Total", "Images/daily_coin_bg", {0, 0}), {0, -130});
    total.scale = {0, 0};
    Element& credits = AddAt(total,
                             f.CreateLabel("TotalCredits", COMMON_FONT, "0", 70, YELLOW, {360, 100},
                                           TextAnchor::MiddleRight),
                             {0, 20});
    AddAt(total,
          f.CreateLabel("TotalPoints", COMMON_FONT, std::to_string(offer.points), 40, YELLOW,
                        {360, 100}, TextAnchor::MiddleRight),
          {0, -30});
    AddAt(total,
          f.CreateLabel("", COMMON_FONT, "CREDITS", 40, WHITE, {360, 100}, TextAnchor::MiddleLeft),
          {0, 20});
    AddAt(
        total,
        f.CreateLabel("", COMMON_FONT, "VIP POINTS", 30, WHITE, {360, 100}, TextAnchor::MiddleLeft),
        {0, -30});
    dialog.total = &total.AddComponent<ButtonController>().Init(nullptr, LabelOf(credits), nullptr);

    Element& collect = AddAt(
        dimmer, f.CreateButton("Collect", "Images/bt_green", {300, 80}, std::move(on_collect)),
        {0, -317});
    collect.scale = {0, 0};
    Element& caption = AddAt(
        collect, f.CreateLabel("COLLECT", BOLD_FONT, "COLLECT", 42, WHITE, {300, 100}), {0, 0});
    if (Label* label = LabelOf(caption)) label->outline = LabelOutline{{0, 0, 0, 0.7f}, 1};
    dialog.collect = &collect;
    return dialog;
}

}  // namespace kestrune
