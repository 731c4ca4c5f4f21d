/*
 * Builds the daily bonus dialog in its state before the reveal and returns references to the parts
 * that are to be brought in. Everything hangs from one dimmer: a panel with the day tokens, three
 * value boxes and the total, and beside the panel the collect button. The parts still to appear
 * are built complete but at scale zero, so showing them takes only a change of scale. The texts
 * come from the offer when the dialog is built and do not follow later changes to it.
 */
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
#include "screens/screen_builder.hpp"

namespace kestrune {
namespace {

constexpr Color YELLOW{1, 0.92156863f, 0.015686275f, 1};
constexpr float TOKEN_SCALE = 0.85f;

}  // namespace

// Day 3 is the top of the arc at (0, 270) and the other days mirror each other around it. Day 2
// has k = -1 and lands at (-110, 260); day 1 has k = -2 and lands at about (-212, 230), since the
// power 0.95 draws the outer tokens slightly inwards. The power is taken of the absolute value
// because a negative base with a fractional exponent gives NaN; the sign is put back afterwards.
Vec2 DayTokenPosition(int32_t day) {
    const float k = static_cast<float>(day - 3);
    const float sign = k > 0 ? 1.0f : (k < 0 ? -1.0f : 0.0f);
    return {sign * std::pow(std::abs(k), 0.95f) * 110, 270 - 10 * k * k};
}

DailyDialog BuildDailyDialog(const Popups& popups, Element& host, Vec2 win_size,
                             const DailyOffer& offer, std::function<void()> on_collect) {
    const ScreenBuilder builder(popups.Factory());
    DailyDialog dialog;
    Element& dimmer = popups.AddDimmer(host, "DailyBonus", win_size);
    dialog.dimmer = &dimmer;
    // The panel's centre is at -47 and its height is 540, so its lower edge lies at -47 - 270 =
    // -317 in the dimmer, the height at which the collect button is centred.
    Element& panel = builder.Add(
        dimmer,
        ImageSpec{.sprite = "Images/popup_daily", .position = {0, -47}, .size = {540, 540}});
    builder.Add(panel, ImageSpec{.sprite = "Images/popup_daily_top", .position = {0, 317}});
    builder.Add(panel, ImageSpec{.sprite = "Images/daily_title", .position = {0, 387}});

    // Day n goes to index n - 1, which fills the array exactly. The day number also picks the
    // sprite, and the arc is centred on day 3, so a change of DAILY_DAYS needs matching pictures
    // and a new centre in DayTokenPosition.
    for (int32_t n = 1; n <= DAILY_DAYS; ++n) {
        const std::string day = std::to_string(n);
        Element& token = builder.Add(panel, ImageSpec{.name = "Day" + day,
                                                      .sprite = "Images/dailyx" + day,
                                                      .position = DayTokenPosition(n),
                                                      .scale = {TOKEN_SCALE, TOKEN_SCALE}});
        // As a child of the token, the day plate takes on its scale: -55 here is about -47 on the
        // panel, and plate and label follow whatever is done to the token.
        Element& plate =
            builder.Add(token, ImageSpec{.sprite = "Images/daily_day_bg", .position = {0, -55}});
        Element& label =
            builder.Add(plate, LabelSpec{.text = "DAY " + day, .font_size = 25, .size = {160, 60}});
        // Init returns the controller itself, so its address can be stored at once. The controller
        // lives on the token, and its label is the "DAY n" text.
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
    // The multiplier is the streak plus one, the number of today's token: a streak of 2 shows "x3"
    // and belongs to DAY 3. The order of the rows matters, because the values are handed out by
    // index after the loop.
    const Box boxes[3] = {
        {-165, FormatNumber(offer.bonus), 160, "BONUS", "Images/daily_coin1"},
        {0, "x" + std::to_string(offer.streak + 1), 160, "MULTIPLIER", "Images/daily_coin2"},
        {165, "+" + std::to_string(offer.vip_bonus) + "%", 180, "VIP BONUS", "Images/daily_coin3"},
    };
    std::array<Ref<Label>, 3> values;
    for (std::size_t i = 0; i < 3; ++i) {
        const Box& b = boxes[i];
        Element& box = builder.Add(
            panel,
            ImageSpec{.sprite = "Images/bt_rect", .position = {b.x, 50}, .size = {150, 140}});
        // Hidden until the reveal pops it.
        Element& value = builder.Add(box, LabelSpec{.text = b.value,
                                                    .font_size = 45,
                                                    .size = {b.value_width, 60},
                                                    .position = {0, -10},
                                                    .scale = {0, 0}});
        values[i] = LabelOf(value);
        // Caption and icon keep their normal scale, so a box shows what it is for while its value
        // is still hidden.
        builder.Add(box, LabelSpec{.text = b.caption,
                                   .font_size = 25,
                                   .color = YELLOW,
                                   .size = {160, 60},
                                   .position = {0, -50}});
        builder.Add(box, ImageSpec{.sprite = b.icon, .position = {0, 55}});
    }
    // The indices follow the rows of `boxes`; reordering those without changing these lines would
    // reveal the wrong value.
    dialog.bonus = values[0];
    dialog.multiplier = values[1];
    dialog.vip_bonus = values[2];

    // The zero scale hides the four labels below as well, so they keep their own normal scale and
    // appear together with the panel.
    Element& total = builder.Add(panel, ImageSpec{.name = "Total",
                                                  .sprite = "Images/daily_coin_bg",
                                                  .position = {0, -130},
                                                  .scale = {0, 0}});
    // Name and figure of a line share a box of 360 by 100 at the same height, one aligned left and
    // the other right, so they stand at opposite ends of the line.
    Element& credits = builder.Add(total, LabelSpec{.name = "TotalCredits",
                                                    .text = "0",
                                                    .font_size = 70,
                                                    .color = YELLOW,
                                                    .size = {360, 100},
                                                    .anchor = TextAnchor::MiddleRight,
                                                    .position = {0, 20}});
    builder.Add(total, LabelSpec{.name = "TotalPoints",
                                 .text = std::to_string(offer.points),
                                 .font_size = 40,
                                 .color = YELLOW,
                                 .size = {360, 100},
                                 .anchor = TextAnchor::MiddleRight,
                                 .position = {0, -30}});
    builder.Add(total, LabelSpec{.text = "CREDITS",
                                 .font_size = 40,
                                 .size = {360, 100},
                                 .anchor = TextAnchor::MiddleLeft,
                                 .position = {0, 20}});
    builder.Add(total, LabelSpec{.text = "VIP POINTS",
                                 .font_size = 30,
                                 .size = {360, 100},
                                 .anchor = TextAnchor::MiddleLeft,
                                 .position = {0, -30}});
    // The controller's label is the credits figure, so whoever holds the dialog can change that
    // number through GetLabel. The points are written once above and are not handed out.
    dialog.total = &total.AddComponent<ButtonController>().Init(nullptr, LabelOf(credits), nullptr);

    // The button is a child of the dimmer and not of the panel, so scaling or moving the panel
    // leaves it alone. `on_collect` is moved into it and must not be used after this call.
    Element& collect = builder.Add(dimmer,
                                   ButtonSpec{.name = "Collect",
                                              .sprite = "Images/bt_green",
                                              .position = {0, -317},
                                              .size = {300, 80},
                                              .scale = {0, 0}},
                                   std::move(on_collect));
    // The caption hangs from the button and grows with it when the button is scaled up.
    builder.Add(collect, LabelSpec{.name = "COLLECT",
                                   .font = BOLD_FONT,
                                   .text = "COLLECT",
                                   .font_size = 42,
                                   .size = {300, 100},
                                   .outline = LabelOutline{{0, 0, 0, 0.7f}, 1}});
    dialog.collect = &collect;
    return dialog;
}

}  // namespace kestrune
