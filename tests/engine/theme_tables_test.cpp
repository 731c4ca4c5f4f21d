#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/load_theme.hpp"
#include "engine/stored_stops.hpp"
#include "engine/symbol_code.hpp"
#include "engine/theme.hpp"
#include "engine/theme_table.hpp"
#include "engine/types.hpp"
#include "tests/engine/engine_fixture.hpp"

namespace kestrune {
namespace {

using testing::LoadedTheme;

// A preferences store holding a few texts; records every key asked for.
struct FakeStore {
    std::map<std::string, std::string> texts;
    std::vector<std::string> asked;

    StoredTextReader Reader() {
        return [this](const std::string& key, const std::string& fallback) {
            asked.push_back(key);
            const auto it = texts.find(key);
            return it == texts.end() ? fallback : it->second;
        };
    }
};

TEST(ThemeNames, RoundTripAndKeepTheDoubleUnderscoreInText) {
    for (int32_t n = 1; n <= THEME_COUNT; ++n) {
        const auto theme = static_cast<Theme>(n);
        EXPECT_EQ(ParseTheme(ThemeName(theme)), theme);
    }
    EXPECT_EQ(ParseTheme("Triple"), std::nullopt);
    EXPECT_EQ(ThemeName(static_cast<Theme>(15)), "");
    EXPECT_EQ(TypesName(Types::super_triple_diamond), "super_triple__diamond");
    EXPECT_EQ(TypesName(Types::super_triple_bonus), "super_triple__bonus");
    EXPECT_EQ(ParseTypes("super_triple__bonus"), Types::super_triple_bonus);
    EXPECT_EQ(static_cast<int32_t>(Types::none), 22);
}

TEST(ThemeTables, FirstOpeningShowsTheDefaultStops) {
    struct Case {
        Theme theme;
        int32_t machine;
        Stops stops;
    };
    const Case cases[] = {
        {Theme::x5, 0, {17, 2, 17}},          {Theme::x2345, 0, {10, 13, 4}},
        {Theme::tripledouble, 0, {8, 14, 0}}, {Theme::x50, 0, {0, 0, 8}},
        {Theme::triplex4, 0, {2, 10, 6}},     {Theme::triplex4, 1, {10, 8, 4}},
        {Theme::triplex4, 2, {10, 8, 4}},     {Theme::triplex4, 3, {2, 10, 6}},
    };
    for (const Case& c : cases) {
        LoadedTheme loaded(c.theme);
        EXPECT_EQ(loaded.state.reel_index[static_cast<size_t>(c.machine)], c.stops)
            << ThemeName(c.theme) << " machine " << c.machine;
    }
    LoadedTheme x5(Theme::x5);
    x5.Stop(0, 17, 2, 17);
    for (size_t r = 0; r < 3; ++r)
        EXPECT_EQ(x5.state.reel_item[0][r][1], 1) << "wild on reel " << r;
}

TEST(ThemeTables, LoadsEachThemesConstants) {
    LoadedTheme bigbonus(Theme::bigbonus);
    EXPECT_EQ(bigbonus.tables.MULTIPLE, 3);
    EXPECT_EQ(bigbonus.tables.BONUS, (std::vector<int32_t>{4, 8, 3, 6, 2, 10, 5}));
    LoadedTheme rwb(Theme::rwb);
    EXPECT_EQ(rwb.tables.PAYOUT[1], 1199.0f);
    LoadedTheme triplex4(Theme::triplex4);
    EXPECT_EQ(triplex4.tables.MACHINE, 4);
    EXPECT_EQ(triplex4.tables.REEL[0].size(), 30u);
    LoadedTheme x2345(Theme::x2345);
    EXPECT_EQ(x2345.tables.PAYLINES, 9);
    EXPECT_EQ(x2345.tables._payline, 9);
    EXPECT_EQ(x2345.tables.REEL[1].size(), 24u);
}

// Only the centre line is played where strips nudge, so a nudged row never leaves the window.
TEST(ThemeTables, NudgingStripsPlayOnlyTheCentreLine) {
    for (int32_t n = 1; n <= THEME_COUNT; ++n) {
        const ThemeTable& table = ThemeTableOf(static_cast<Theme>(n));
        bool nudges = false;
        for (const auto& strip : table.strips) {
            for (int32_t code : strip)
                nudges |= NudgeOf(code) != 0;
        }
        if (nudges) {
            EXPECT_EQ(table.paylines, 1) << ThemeName(static_cast<Theme>(n));
        }
    }
}

TEST(StoredStops, ARestoredMachineOpensWhereItStopped) {
    FakeStore store;
    store.texts["Reel1_1"] = "3|4|5";
    MachineTables tables;
    SpinState state;
    LoadTheme(1, tables, state, store.Reader());
    EXPECT_EQ(state.reel_index[0], (Stops{3, 4, 5}));
    EXPECT_EQ(store.asked, (std::vector<std::string>{"Reel1_1"}));
}

TEST(StoredStops, AnythingButThreeIndexesInsideTheStripsFallsBackToTheDefault) {
    const std::string texts[] = {"",
                                 "3|4",
                                 "3|4|5|6",
                                 "a|b|c",
                                 "3|4|22",
                                 "-1|0|0",
                                 " 3|4|5",
                                 "3||5",
                                 "3|4|5|",
                                 "+3|4|5",
                                 "99999999999|0|0",
                                 "3.0|4|5",
                                 "3,4,5",
                                 "0x3|4|5",
                                 std::string(500, '1')};
    for (const std::string& text : texts) {
        FakeStore store;
        store.texts["Reel1_1"] = text;
        MachineTables tables;
        SpinState state;
        LoadTheme(1, tables, state, store.Reader());
        EXPECT_EQ(state.reel_index[0], (Stops{17, 2, 17})) << '"' << text << '"';
    }
}

TEST(StoredStops, TextFormRoundTrips) {
    const std::array<int32_t, 3> lengths = {40, 40, 40};
    EXPECT_EQ(StoredStopsText({0, 39, 7}), "0|39|7");
    EXPECT_EQ(ParseStoredStops(StoredStopsText({0, 39, 7}), lengths), (Stops{0, 39, 7}));
    EXPECT_EQ(StoredStopsKey(13, 1), "Reel13_2");
}

TEST(StoredStops, SwitchingThemesResizesMachinesAndRestoresEachOne) {
    FakeStore store;
    store.texts["Reel13_2"] = "1|2|3";
    store.texts["Reel13_4"] = "4|5|6";
    MachineTables tables;
    SpinState state;
    LoadTheme(13, tables, state, store.Reader());
    EXPECT_EQ(store.asked,
              (std::vector<std::string>{"Reel13_1", "Reel13_2", "Reel13_3", "Reel13_4"}));
    EXPECT_EQ(state.reel_index[1], (Stops{1, 2, 3}));
    EXPECT_EQ(state.reel_index[2], (Stops{10, 8, 4}));

    state.lucky_timer = 3;
    LoadTheme(3, tables, state, store.Reader());
    EXPECT_EQ(tables.MACHINE, 1);
    EXPECT_EQ(state.reel_index[1], (Stops{0, 0, 0}));
    EXPECT_EQ(state.lucky_timer, 3) << "the streak carries over between themes";

    LoadTheme(13, tables, state, store.Reader());
    EXPECT_EQ(tables.MACHINE, 4);
    EXPECT_EQ(state.reel_index[3], (Stops{4, 5, 6}));
}

TEST(StoredStops, AThemeNumberWithoutTablesKeepsThePreviousStrips) {
    FakeStore store;
    store.texts["Reel15_1"] = "25|1|1";  // outside the x5 strips kept from before
    MachineTables tables;
    SpinState state;
    LoadTheme(9, tables, state, store.Reader());
    LoadTheme(1, tables, state, store.Reader());
    LoadTheme(15, tables, state, store.Reader());
    EXPECT_EQ(tables.REEL[0].size(), 22u);
    EXPECT_EQ(tables.MACHINE, 1);
    EXPECT_EQ(tables.PAYLINES, 1);
    EXPECT_EQ(tables.MULTIPLE, 3);
    EXPECT_EQ(tables.LUCKY_BASE, 30);
    EXPECT_EQ(state.reel_index[0], (Stops{0, 0, 0}));

    // Never opened anything: no strips at all, still no fault.
    MachineTables empty;
    SpinState fresh;
    LoadTheme(0, empty, fresh, store.Reader());
    EXPECT_EQ(fresh.reel_index[0], (Stops{0, 0, 0}));
}

}  // namespace
}  // namespace kestrune
