// The art data tells the truth about the machines: one picture for every code on the strips and
// a printed paytable whose figures are the game's own.
#include <set>

#include <gtest/gtest.h>

#include "assets/catalog/theme_art.hpp"
#include "engine/theme.hpp"
#include "engine/theme_table.hpp"

namespace kestrune::bake {
namespace {

// Reads the art data from the source tree, so these tests need no baked set.
std::vector<ThemeArt> Themes() {
    return LoadThemeArt(std::filesystem::path(KESTRUNE_SOURCE_DIR) / "assets" / "themes.json");
}

TEST(MachineArt, CoversEveryMachineOnce) {
    std::set<std::string> names;
    for (const ThemeArt& art : Themes()) {
        EXPECT_TRUE(ParseTheme(art.name).has_value()) << art.name << " is not a machine";
        // insert reports false for a name already in the set, which is how a repeated machine
        // shows up.
        EXPECT_TRUE(names.insert(art.name).second) << art.name << " twice";
    }
    // The names are distinct and known to ParseTheme, so reaching THEME_COUNT of them means that
    // no machine is left out.
    EXPECT_EQ(names.size(), static_cast<size_t>(THEME_COUNT));
}

TEST(MachineArt, DrawsExactlyTheCodesOnTheStrips) {
    for (const ThemeArt& art : Themes()) {
        std::optional<Theme> theme = ParseTheme(art.name);
        // Stops the test here, since the next step dereferences theme.
        ASSERT_TRUE(theme.has_value()) << art.name;
        std::set<int> on_strips;
        for (const auto& strip : ThemeTableOf(*theme).strips)
            on_strips.insert(strip.begin(), strip.end());
        std::set<int> drawn;
        for (const auto& [code, symbol] : art.symbols)
            drawn.insert(code);
        // Equal sets check both directions: a code on a strip without a picture fails, and so does
        // a picture for a code on no strip. How often a code occurs on the strips does not matter.
        EXPECT_EQ(drawn, on_strips) << art.name;
    }
}

TEST(MachineArt, PrintsThePayoutTheMachinePays) {
    for (const ThemeArt& art : Themes()) {
        std::optional<Theme> theme = ParseTheme(art.name);
        ASSERT_TRUE(theme.has_value()) << art.name;
        std::span<const float> payout = ThemeTableOf(*theme).payout;
        // The sizes must agree before the loop below indexes both lists with the same k.
        ASSERT_EQ(art.payout.size(), payout.size()) << art.name;
        for (size_t k = 0; k < payout.size(); ++k)
            EXPECT_FLOAT_EQ(static_cast<float>(art.payout[k]), payout[k])
                << art.name << " entry " << k;
        // Every payout entry appears on the picture once.
        std::multiset<int> printed;
        for (const PayRow& row : art.rows)
            printed.insert(row.index);
        // A multiset keeps repeats, so an entry printed twice counts 2 and fails, just as one left
        // out counts 0.
        for (size_t k = 0; k < payout.size(); ++k)
            EXPECT_EQ(printed.count(static_cast<int>(k)), 1u) << art.name << " prints entry " << k;
        // The bonus list must match the wheel in order as well as in values; the other machines
        // must have none.
        if (art.name == "bigbonus")
            EXPECT_EQ(art.bonus, std::vector<int>(BONUS_WHEEL.begin(), BONUS_WHEEL.end()));
        else
            EXPECT_TRUE(art.bonus.empty()) << art.name;
    }
}

}  // namespace
}  // namespace kestrune::bake
