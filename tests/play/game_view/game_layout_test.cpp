/*
 * Checks the game screen's geometry as plain figures, without building any elements. A GameLayout
 * is made from a theme, a machine count and a screen, and its boxes and images are compared with
 * values derived from that screen or with the layout of a plain theme. The origin is the window's
 * centre, y grows upwards, and a position is the centre of an image within its parent. Top and
 * Bottom turn such a position into edges.
 */
#include "play/game_view/game_layout.hpp"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/theme.hpp"
#include "engine/theme_table.hpp"

namespace kestrune {
namespace {

// The result is in the parent's coordinates, and the image's scale is not applied.
float Top(const LayoutImage& image) {
    return image.position.y + image.size.y * 0.5f;
}
float Bottom(const LayoutImage& image) {
    return image.position.y - image.size.y * 0.5f;
}

// A phone taller than the design window with a notch: the safe area stops 60 units short of
// the window's top.
constexpr LayoutScreen TALL{
    .win_size = {640, 1386}, .safe_size = {640, 1326}, .safe_position = {0, -30}};

TEST(GameLayout, TheBackgroundGrowsByHalfTheExtraHeightAndRestsOnTheWindowsLowerEdge) {
    for (const LayoutScreen& screen : {LayoutScreen{}, TALL}) {
        const GameLayout layout(Theme::x5, 1, screen);
        const LayoutImage background = layout.Background({640, 1136});
        EXPECT_EQ(background.sprite, "Images/theme_x5/bg");
        // On the tall screen the extra height is 1386 - 1136 = 250, so the background is 1136 +
        // 125 = 1261 high. Resting on -693 it ends at 568, which is above the top bar's lower edge
        // at 539, so no gap shows between them.
        EXPECT_FLOAT_EQ(background.size.y, 1136 + (screen.win_size.y - 1136) * 0.5f);
        EXPECT_FLOAT_EQ(Bottom(background), -screen.win_size.y * 0.5f);
        EXPECT_EQ(layout.Root().size, screen.win_size);
    }
}

TEST(GameLayout, TheTopBarReachesFromTheWindowsTopTo94UnitsBelowTheSafeArea) {
    for (const LayoutScreen& screen : {LayoutScreen{}, TALL}) {
        const GameLayout layout(Theme::x5, 1, screen);
        const LayoutImage bar = layout.TopBar();
        // On the tall screen this is -30 + 663 = 633. The bar then runs from 693 down to 539, so
        // it also covers the strip beside the notch.
        const float safe_top = screen.safe_position.y + screen.safe_size.y * 0.5f;
        EXPECT_FLOAT_EQ(Top(bar), screen.win_size.y * 0.5f);
        EXPECT_FLOAT_EQ(Bottom(bar), safe_top - 94);
        EXPECT_EQ(bar.size.x, screen.win_size.x);
        // The controls sit 64 units above the bar's lower edge.
        for (const LayoutImage& control :
             {layout.VideoButton(), layout.LobbyButton(), layout.CreditBox().box}) {
            // The controls are placed relative to the bar, so the bar's own position is added to
            // get window coordinates: 539 + 64 = 603 on the tall screen.
            EXPECT_FLOAT_EQ(bar.position.y + control.position.y, Bottom(bar) + 64)
                << control.sprite;
        }
    }
    // The video and lobby buttons keep to the window's edges; the credit box fills the rest.
    const GameLayout wide(Theme::x5, 1, {.win_size = {720, 1136}, .safe_size = {720, 1136}});
    // Half the width is 360, and both buttons are measured from their own edge. The credit box
    // gets 720 - 338 = 382, and the buy button lies 37 beyond half of that, at 228.
    EXPECT_FLOAT_EQ(wide.VideoButton().position.x, 360 - 54);
    EXPECT_FLOAT_EQ(wide.LobbyButton().position.x, -360 + 84);
    EXPECT_FLOAT_EQ(wide.CreditBox().box.size.x, 720 - 338);
    EXPECT_FLOAT_EQ(wide.BuyButton().position.x, (720 - 338) * 0.5f + 37);
}

TEST(GameLayout, AFourMachineThemeHasFourHalfScaleContainersOfThreeNamedReels) {
    const GameLayout layout(Theme::triplex4, ThemeTableOf(Theme::triplex4).machines);
    ASSERT_EQ(layout.Machines(), 4);
    // A set drops duplicates, so a size of 12 shows that four machines of three reels share no
    // name. Reels are looked up by these names, which therefore have to be unique.
    std::set<std::string> names;
    for (int j = 0; j < 4; ++j) {
        const LayoutBox machine = layout.Machine(j);
        EXPECT_EQ(machine.scale, 0.5f);
        // Machines 0 and 1 below, 2 and 3 above; even ones on the left.
        EXPECT_EQ(machine.position.y < 0 || j < 2, j < 2) << j;
        EXPECT_EQ(machine.position.x < 0, j % 2 == 0) << j;
        for (int i = 0; i < 3; ++i)
            names.insert(layout.ReelElement(j, i).name);
    }
    EXPECT_EQ(names.size(), 12u);
    EXPECT_TRUE(names.contains("Reel_0_0"));
    EXPECT_TRUE(names.contains("Reel_3_2"));
    // The count is optional and absent for a single machine, so it has to be checked before it is
    // dereferenced.
    ASSERT_TRUE(layout.MachineCount().has_value());
    EXPECT_EQ(layout.MachineCount()->text, "4x");
    EXPECT_FALSE(GameLayout(Theme::x5, 1).MachineCount().has_value());
}

TEST(GameLayout, OnePaylineIsBoldAndNineAreFaintAndNumbered) {
    const GameLayout layout(Theme::x2345, 1);
    const auto one = layout.Paylines(1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].sprite, "Images/line_0");
    EXPECT_EQ(one[0].color.a, 1.0f);
    EXPECT_FLOAT_EQ(one[0].scale, 1.2f);
    const auto nine = layout.Paylines(9);
    ASSERT_EQ(nine.size(), 9u);
    for (int n = 1; n <= 9; ++n) {
        const LayoutImage& line = nine[static_cast<std::size_t>(n - 1)];
        // Sprite line_0 belongs to the single payline. The nine are numbered from 1, one more than
        // their index in the vector.
        EXPECT_EQ(line.sprite, "Images/line_" + std::to_string(n));
        EXPECT_FLOAT_EQ(line.color.a, 0.3f);
        EXPECT_EQ(line.scale, 1.0f);
    }
}

TEST(GameLayout, TheBonusMachineShrinksItsReelsShiftsThemLeftAndPutsTheWheelBeside) {
    const GameLayout plain(Theme::deluxe, 1);
    const GameLayout bonus(Theme::bigbonus, 1);
    EXPECT_FALSE(plain.HasWheel());
    ASSERT_TRUE(bonus.HasWheel());
    for (int i = 0; i < 3; ++i) {
        // The plain columns stand at -195, 0 and 195. Beside the wheel they stand at -225, -65 and
        // 95, which leaves the right side free for the wheel centred at 240.
        EXPECT_FLOAT_EQ(plain.ReelColumn(i), -195.0f + 195 * i);
        EXPECT_FLOAT_EQ(bonus.ReelColumn(i), -225.0f + 160 * i);
        // Windows, reels, frames and flashes all shrink to 0.82.
        EXPECT_FLOAT_EQ(bonus.ReelWindow(i).size.x, plain.ReelWindow(i).size.x * 0.82f);
        EXPECT_FLOAT_EQ(bonus.ReelFrame(0, i).size.y, plain.ReelFrame(0, i).size.y * 0.82f);
        EXPECT_FLOAT_EQ(bonus.FlashFrame(0, i).size.x, plain.FlashFrame(0, i).size.x * 0.82f);
        EXPECT_FLOAT_EQ(bonus.ReelElement(0, i).scale, 0.82f);
        EXPECT_TRUE(bonus.ReelWindow(i).is_masked);
    }
    // The bars follow the middle reel and come in by the same share.
    EXPECT_FLOAT_EQ(bonus.UpperBar().position.x, bonus.ReelColumn(1));
    EXPECT_FLOAT_EQ(bonus.UpperBar().position.y, plain.UpperBar().position.y * 0.82f);
    EXPECT_FLOAT_EQ(bonus.LowerBar().position.y, plain.LowerBar().position.y * 0.82f);
    EXPECT_FLOAT_EQ(bonus.UpperBar().scale, 0.82f);
    // Paylines shrink by 0.8 rather than the reels' 0.82, so the single line's scale becomes 0.96.
    EXPECT_FLOAT_EQ(bonus.Paylines(1)[0].scale, 1.2f * 0.8f);
    EXPECT_EQ(bonus.WheelWindow().position, (LayoutVec{240, 0}));
    EXPECT_EQ(bonus.WheelFrame().position, bonus.WheelWindow().position);
    EXPECT_EQ(GameLayout::WheelShift(BONUS_WHEEL.size()), 6);
}

TEST(GameLayout, TheSpritesOfTheMachineComeFromItsOwnFolder) {
    const GameLayout layout(Theme::triple9, 1);
    // The bars and the background keep the same file names from theme to theme, so the folder is
    // the part that tells whether the right theme was used.
    EXPECT_EQ(layout.UpperBar().sprite, "Images/theme_triple9/bar1");
    EXPECT_EQ(layout.LowerBar().sprite, "Images/theme_triple9/bar2");
    EXPECT_EQ(layout.Background({640, 1136}).sprite, "Images/theme_triple9/bg");
}

}  // namespace
}  // namespace kestrune
