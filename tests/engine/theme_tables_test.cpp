/*
 * Checks the fixed tables of each theme, and what LoadTheme makes of them and of stored stop
 * texts. The table tests walk the theme numbers from 1 to THEME_COUNT and hold ThemeTableOf
 * against the MachineTables and SpinState that come out of an opening; one of them also steps
 * through the windows the reels can show. The stored-stop tests feed text through FakeStore, whose
 * reader is handed to LoadTheme. LoadTheme writes over the pair it is given, so tests that reuse
 * one pair depend on the order of their calls.
 */
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/load_theme.hpp"
#include "engine/stored_stops.hpp"
#include "engine/symbol_code.hpp"
#include "engine/theme.hpp"
#include "engine/theme_table.hpp"
#include "engine/types.hpp"
#include "engine/win_evaluation.hpp"
#include "tests/engine/engine_fixture.hpp"

namespace kestrune {
namespace {

using testing::LoadedTheme;

// A preferences store holding a few texts; records every key asked for.
struct FakeStore {
    std::map<std::string, std::string> texts;
    // In the order of asking, with repeats and with keys that have no text.
    std::vector<std::string> asked;

    // The returned reader holds a pointer to this store, so the store must outlive it and stay
    // where it is. A stored empty text comes back as it is; the fallback is only for a key with no
    // entry.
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
    // An unknown name gives nullopt, not a default theme.
    EXPECT_EQ(ParseTheme("Triple"), std::nullopt);
    EXPECT_EQ(ThemeName(static_cast<Theme>(15)), "");
    // The text has two underscores where the enumerator has one, so one cannot be derived from the
    // other by plain spelling.
    EXPECT_EQ(TypesName(Types::super_triple_diamond), "super_triple__diamond");
    EXPECT_EQ(TypesName(Types::super_triple_bonus), "super_triple__bonus");
    EXPECT_EQ(ParseTypes("super_triple__bonus"), Types::super_triple_bonus);
    EXPECT_EQ(static_cast<int32_t>(Types::none), 22);
}

// Ascending from 1; the test that opens the themes one after another relies on this order.
std::vector<Theme> AllThemes() {
    std::vector<Theme> themes;
    for (int32_t n = 1; n <= THEME_COUNT; ++n)
        themes.push_back(static_cast<Theme>(n));
    return themes;
}

// Every machine of every theme opens on its default stops, and they lie inside the strips;
// the machines a theme does not have rest at 0.
TEST(ThemeTables, FirstOpeningShowsEveryMachinesDefaultStops) {
    for (const Theme theme : AllThemes()) {
        const ThemeTable& table = ThemeTableOf(theme);
        // ParseStoredStops needs the strip lengths to refuse an index past the end, so a default
        // stop outside its strip shows up below as nullopt.
        const std::array<int32_t, 3> lengths = {static_cast<int32_t>(table.strips[0].size()),
                                                static_cast<int32_t>(table.strips[1].size()),
                                                static_cast<int32_t>(table.strips[2].size())};
        LoadedTheme loaded(theme);
        // Runs to MAX_MACHINES, not to table.machines, so that the unused slots are checked as
        // well.
        for (int32_t m = 0; m < MAX_MACHINES; ++m) {
            const Stops shown = loaded.state.reel_index[static_cast<size_t>(m)];
            if (m >= table.machines) {
                EXPECT_EQ(shown, (Stops{0, 0, 0})) << ThemeName(theme) << " machine " << m;
                continue;
            }
            const auto defaults =
                ParseStoredStops(DefaultStopsPart(table.default_stops, m), lengths);
            // This has to be an ASSERT, because the next line dereferences the optional.
            ASSERT_TRUE(defaults.has_value()) << ThemeName(theme) << " machine " << m;
            EXPECT_EQ(shown, *defaults) << ThemeName(theme) << " machine " << m;
        }
    }
    // x5 greets a new player with a wild on every reel of the centre line.
    LoadedTheme x5(Theme::x5);
    const Stops stops = x5.state.reel_index[0];
    // The window is read only after the reels are put on the opening stops. Row 1 is the centre
    // line and code 1 the x5 wild.
    x5.Stop(0, stops[0], stops[1], stops[2]);
    for (size_t r = 0; r < 3; ++r)
        EXPECT_EQ(x5.state.reel_item[0][r][1], 1) << "wild on reel " << r;
}

// A '?' parts the machines and a '|' the reels. An index past the last part takes the last one:
// with two parts machine 3 gets the second, and a single part serves machine 2 too.
TEST(ThemeTables, DefaultStopsOfLaterMachinesFallBackToTheLastPart) {
    EXPECT_EQ(DefaultStopsPart("2|10|6?10|8|4", 0), "2|10|6");
    EXPECT_EQ(DefaultStopsPart("2|10|6?10|8|4", 1), "10|8|4");
    EXPECT_EQ(DefaultStopsPart("2|10|6?10|8|4", 3), "10|8|4");
    EXPECT_EQ(DefaultStopsPart("0|0|8", 2), "0|0|8");
}

// Opening a theme loads that machine's own tables over whichever was open before: here every
// theme opens after the one numbered before it, and the first after the last. The wheel's
// values stay from the bonus machine, which alone uses them.
TEST(ThemeTables, OpeningAThemeLoadsItsOwnTablesOverThePreviousOnes) {
    FakeStore store;
    MachineTables t;
    SpinState state;
    // Opening the last theme first gives theme 1 a predecessor to overwrite. The wheel flag below
    // starts at false, so the last theme must not be bigbonus, or the wheel would already be
    // filled.
    LoadTheme(THEME_COUNT, t, state, store.Reader());
    bool has_opened_wheel = false;
    for (const Theme theme : AllThemes()) {
        const ThemeTable& table = ThemeTableOf(theme);
        LoadTheme(static_cast<int32_t>(theme), t, state, store.Reader());
        for (size_t r = 0; r < 3; ++r) {
            EXPECT_TRUE(std::ranges::equal(t.REEL[r], table.strips[r]))
                << ThemeName(theme) << " reel " << r;
        }
        EXPECT_TRUE(std::ranges::equal(t.PAYOUT, table.payout)) << ThemeName(theme);
        EXPECT_EQ(t.PAYLINES, table.paylines) << ThemeName(theme);
        EXPECT_EQ(t._payline, table.paylines) << ThemeName(theme);
        EXPECT_EQ(t.MULTIPLE, table.multiple) << ThemeName(theme);
        EXPECT_EQ(t.MACHINE, table.machines) << ThemeName(theme);
        EXPECT_EQ(t.LUCKY_BASE, table.lucky_base) << ThemeName(theme);
        EXPECT_EQ(t.LUCKY_BONUS, table.lucky_bonus) << ThemeName(theme);
        // Updated before the check, so the opening of bigbonus itself already expects a filled
        // wheel, and the themes after it expect it still there.
        has_opened_wheel = has_opened_wheel || theme == Theme::bigbonus;
        EXPECT_EQ(t.BONUS.empty(), !has_opened_wheel) << ThemeName(theme);
        if (has_opened_wheel) {
            EXPECT_TRUE(std::ranges::equal(t.BONUS, BONUS_WHEEL)) << ThemeName(theme);
        }
    }
}

// The rules and the paytable of a machine line up: every entry of the paytable is paid by some
// window the machine can show, always as the same kind of win, no rule pays from outside the
// table, and the top line pays the most.
TEST(ThemeTables, EveryPaytableEntryIsPaidByAWindowTheMachineCanShow) {
    for (const Theme theme : AllThemes()) {
        LoadedTheme loaded(theme);
        const MachineTables& t = loaded.tables;
        // One set per paytable entry, gathering the kinds of win that paid it. In the end size 0
        // means no window reaches the entry, and size 2 that it was paid as two different kinds.
        std::vector<std::set<Types>> kinds(t.PAYOUT.size());
        bool pays_outside = false;
        const auto length = [&](size_t r) { return static_cast<int32_t>(t.REEL[r].size()); };
        // Tries each combination of stops, so the work is the product of the strip lengths: three
        // strips of 22 would make 10,648 windows.
        for (int32_t a = 0; a < length(0); ++a) {
            for (int32_t b = 0; b < length(1); ++b) {
                for (int32_t c = 0; c < length(2); ++c) {
                    loaded.Stop(0, a, b, c);
                    for (int32_t line = 0; line < t._payline; ++line) {
                        const LineWin win = EvaluateLine(t, loaded.state, 0, line, 50);
                        if (win.index < 0) continue;
                        const auto k = static_cast<size_t>(win.index);
                        // kinds has no slot for such an index, so it is only flagged here and
                        // reported once per theme after the loops.
                        if (k >= kinds.size()) {
                            pays_outside = true;
                            continue;
                        }
                        kinds[k].insert(win.kind);
                    }
                }
            }
        }
        EXPECT_FALSE(pays_outside) << ThemeName(theme);
        for (size_t k = 0; k < kinds.size(); ++k) {
            EXPECT_EQ(kinds[k].size(), 1u) << ThemeName(theme) << " entry " << k;
            EXPECT_LE(t.PAYOUT[k], t.PAYOUT[0]) << ThemeName(theme) << " entry " << k;
            EXPECT_GT(t.PAYOUT[k], 0.0f) << ThemeName(theme) << " entry " << k;
        }
    }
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
        // A theme without nudging symbols may play any number of lines and is not checked here.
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
    // One machine means one read, and its key counts machines from 1.
    EXPECT_EQ(store.asked, (std::vector<std::string>{"Reel1_1"}));
}

TEST(StoredStops, AnythingButThreeIndexesInsideTheStripsFallsBackToTheDefault) {
    // On a strip of 22 stops the last index is 21, so 22 is refused. 99999999999 does not fit in
    // 32 bits. The empty text has an entry in the store, so the reader returns it and not the
    // fallback.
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
        // A bad text is dropped as a whole: "3|4|22" leaves neither its 3 nor its 4 behind, and
        // the machine opens on 17, 2, 17.
        EXPECT_EQ(state.reel_index[0], (Stops{17, 2, 17})) << '"' << text << '"';
    }
}

TEST(StoredStops, TextFormRoundTrips) {
    const std::array<int32_t, 3> lengths = {40, 40, 40};
    EXPECT_EQ(StoredStopsText({0, 39, 7}), "0|39|7");
    EXPECT_EQ(ParseStoredStops(StoredStopsText({0, 39, 7}), lengths), (Stops{0, 39, 7}));
    // The machine index counts from 0 and the key from 1, so index 1 of theme 13 is stored under
    // Reel13_2.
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
    // Nothing is stored under Reel13_3, so the third machine opens on its default.
    EXPECT_EQ(state.reel_index[2], (Stops{10, 8, 4}));

    state.lucky_timer = 3;
    LoadTheme(3, tables, state, store.Reader());
    EXPECT_EQ(tables.MACHINE, 1);
    // Theme 3 has no second machine, so the slot goes back to 0 and does not keep 1, 2, 3.
    EXPECT_EQ(state.reel_index[1], (Stops{0, 0, 0}));
    EXPECT_EQ(state.lucky_timer, 3) << "the streak carries over between themes";

    LoadTheme(13, tables, state, store.Reader());
    EXPECT_EQ(tables.MACHINE, 4);
    EXPECT_EQ(state.reel_index[3], (Stops{4, 5, 6}));
}

// Number 15 brings no strips, so those of the theme opened last stay, yet PAYLINES is 1 although
// x5 plays several lines. The machine rests at 0, 0, 0 and not on the 17, 2, 17 that x5 opens
// with.
TEST(StoredStops, AThemeNumberWithoutTablesKeepsThePreviousStrips) {
    FakeStore store;
    store.texts["Reel15_1"] = "25|1|1";  // outside the x5 strips kept from before
    MachineTables tables;
    SpinState state;
    // Opening theme 9 before theme 1 shows that the strips kept are those of the latest opening.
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
