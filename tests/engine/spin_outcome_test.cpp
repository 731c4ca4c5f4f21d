/*
 * Plays written-out random draws through DrawLuck and DrawMachines and checks the luck, reel stops
 * and wins that come of them. DrawMachines is given its luck percentage, so its scripts hold no
 * streak draws: they open with one uniform draw per reel, and steering, wheel and after-win draws
 * follow where the theme has them. A draw that is added, dropped or moved in the engine breaks the
 * scripts here even when the final stops stay the same.
 */
#include "engine/spin_outcome.hpp"

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/engine_fixture.hpp"
#include "tests/support/scripted_game_random.hpp"

namespace kestrune {
namespace {

using Draw = testing::ScriptedGameRandom::Draw;
using testing::LoadedTheme;
using testing::ScriptedGameRandom;

constexpr int32_t BET_50 = 50;

// One spin of every machine at a fixed luck percentage, replaying `draws` exactly.
struct ScriptedSpin : LoadedTheme {
    // The whole spin runs in the constructor, once the LoadedTheme base has set up tables and
    // state, so a test can read the results straight away. A theme_spin_count of 0 is for a
    // theme's first spin, which bigbonus draws in another way.
    ScriptedSpin(Theme theme, int32_t lb, std::vector<Draw> draws, int32_t theme_spin_count = 1)
        : LoadedTheme(theme) {
        ScriptedGameRandom random(std::move(draws));
        const SpinInputs inputs{.credit = 100000,
                                .bet = BET_50,
                                .spin_count = 100,
                                .theme_spin_count = theme_spin_count};
        DrawMachines(tables, state, inputs, lb, random);
        finished = random.Finished();
    }
    Stops StopsOf(int32_t m = 0) const { return state.reel_index[static_cast<size_t>(m)]; }
    int32_t Centre(int32_t r, int32_t m = 0) const {
        return state.reel_item[static_cast<size_t>(m)][static_cast<size_t>(r)][1];
    }
    // True only if the spin used up its script; without this check a spin with too few draws could
    // pass because its stops happen to match.
    bool finished = false;
};

// --- The luck of a spin --------------------------------------------------------------------

struct LuckCase {
    const char* what;
    int64_t credit;  // after the stake
    // At 10 the player still gets the newcomer's draw of 20 in 100, at 50 no longer, and 0 starts
    // a streak without a chance draw.
    int32_t spin_count;
    int32_t lucky_timer;
    std::vector<Draw> draws;
    bool in_streak;
    // The spin that starts a streak counts as its first, so a length draw of 5 leaves 4.
    int32_t timer_after;
    Theme theme = Theme::x5;
};

// A chance draw that hits is followed by Range(5, 10) for the length of the streak. With 800
// credits after 10 spins, 19 out of 100 hits; 20 misses and falls through to the credit rule,
// where 4 out of 1000 is below 5 and hits. That last chance shrinks with credit: 5, then 4, then 3
// in 1000. Ten stakes are 500 with one machine but 2000 with four, so 1999 is still below them on
// triplex4.
TEST(Luck, StreaksStartByTheFirstMatchingLine) {
    const LuckCase cases[] = {
        {"first spin ever, no chance draw", 2450, 0, 0, {{5, 10, 5}}, true, 4},
        {"credits below ten stakes", 499, 60, 0, {{5, 10, 7}}, true, 6},
        {"ten stakes exactly go on to the draws", 500, 60, 0, {{0, 1000, 5}}, false, 0},
        {"at most 999: below 5 in 1000", 999, 60, 0, {{0, 1000, 4}, {5, 10, 9}}, true, 8},
        {"from 1000: 4 is too high", 1000, 60, 0, {{0, 1000, 4}}, false, 0},
        {"from 1000: at most 3", 1000, 60, 0, {{0, 1000, 3}, {5, 10, 5}}, true, 4},
        {"from 5000: 3 is too high", 5000, 60, 0, {{0, 1000, 3}}, false, 0},
        {"from 5000: at most 2", 5000, 60, 0, {{0, 1000, 2}, {5, 10, 6}}, true, 5},
        {"a new player: 20 in 100", 800, 10, 0, {{0, 100, 19}, {5, 10, 5}}, true, 4},
        {"a new player who misses it gets the next line",
         800,
         10,
         0,
         {{0, 100, 20}, {0, 1000, 4}, {5, 10, 5}},
         true,
         4},
        {"a new player who misses both", 800, 10, 0, {{0, 100, 20}, {0, 1000, 5}}, false, 0},
        {"fifty spins are not new", 800, 50, 0, {{0, 1000, 5}}, false, 0},
        {"a running streak counts down without draws", 100000, 60, 3, {}, true, 2},
        {"four machines stake four bets", 1999, 60, 0, {{5, 10, 5}}, true, 4, Theme::triplex4},
    };
    for (const LuckCase& c : cases) {
        LoadedTheme loaded(c.theme);
        loaded.state.lucky_timer = c.lucky_timer;
        ScriptedGameRandom random(c.draws);
        const SpinInputs inputs{.credit = c.credit, .bet = BET_50, .spin_count = c.spin_count};
        const Luck luck = DrawLuck(loaded.tables, loaded.state, inputs, random);
        EXPECT_TRUE(random.Finished()) << c.what;
        EXPECT_EQ(luck.in_streak, c.in_streak) << c.what;
        EXPECT_EQ(luck.lb, loaded.tables.LUCKY_BASE + (c.in_streak ? loaded.tables.LUCKY_BONUS : 0))
            << c.what;
        EXPECT_EQ(loaded.state.lucky_timer, c.timer_after) << c.what;
    }
}

// --- Steering ------------------------------------------------------------------------------

TEST(Steering, X2345WithoutLuckKeepsTheWildsAndMultipliersAway) {
    // A luck draw of 99 is not below lb 10, so the reels are steered: reel 0 draws from 19 of its
    // 22 stops and reel 1 from 18 of its 24, and the result is mapped past those left out. Running
    // d through the range collects the stops it can reach.
    std::set<int32_t> reel0, reel1;
    for (int32_t d = 0; d < 19; ++d) {
        // Reel 1 has one result fewer, so d = 18 repeats 17 there and the set absorbs it.
        ScriptedSpin spin(Theme::x2345, 10,
                          {{0, 22, 0},
                           {0, 24, 0},
                           {0, 22, 0},  // uniform
                           {0, 100, 99},
                           {0, 19, d},  // reel 0
                           {0, 100, 99},
                           {0, 18, std::min(d, 17)},  // reel 1
                           {0, 100, 99},
                           {0, 19, 0},
                           {0, 100, 99}});  // reel 2
        EXPECT_TRUE(spin.finished);
        reel0.insert(spin.StopsOf()[0]);
        reel1.insert(spin.StopsOf()[1]);
    }
    for (int32_t s : {9, 10, 11})
        EXPECT_EQ(reel0.count(s), 0u) << s;
    for (int32_t s : {4, 5, 6, 12, 13, 14})
        EXPECT_EQ(reel1.count(s), 0u) << s;
    // 24 stops less the six above leave 18; a smaller set would mean that two draws share a stop.
    EXPECT_EQ(reel1.size(), 18u);
}

// Reels 0 and 1 are lucky, as 0 is below lb 10, and draw from all their stops; only reel 2 is
// steered. Its 6 is even like reel 0's stop 0, so a parity draw of 69 moves it to 7 and 70 leaves
// it. A 7 differs already and stays even on a draw of 0, yet the parity draw is still made.
TEST(Steering, X2345MovesReelTwoOffReelZerosParityMostOfTheTime) {
    struct Case {
        int32_t raw2, parity_draw, expected;
    };
    // s0 = 0; raw 3 becomes 6 (same parity), raw 4 becomes 7.
    const Case cases[] = {{3, 69, 7}, {3, 70, 6}, {4, 0, 7}};
    for (const Case& c : cases) {
        ScriptedSpin spin(Theme::x2345, 10,
                          {{0, 22, 0},
                           {0, 24, 0},
                           {0, 22, 0},
                           {0, 100, 0},
                           {0, 22, 0},
                           {0, 100, 0},
                           {0, 24, 1},
                           {0, 100, 99},
                           {0, 19, c.raw2},
                           {0, 100, c.parity_draw}});
        EXPECT_TRUE(spin.finished);
        EXPECT_EQ(spin.StopsOf()[2], c.expected) << c.raw2 << " " << c.parity_draw;
    }
}

// A luck draw of 35 equals lb and is not lucky, since only a draw below lb is. Each reel then has
// 37 results for 38 stops, and raw 8 has to come out as another index.
TEST(Steering, X50WithoutLuckNeverStopsOnIndexEight) {
    for (int32_t raw = 0; raw < 37; ++raw) {
        ScriptedSpin spin(Theme::x50, 35,
                          {{0, 38, 0},
                           {0, 38, 0},
                           {0, 38, 0},
                           {0, 100, 35},
                           {0, 37, raw},
                           {0, 100, 35},
                           {0, 37, raw},
                           {0, 100, 35},
                           {0, 37, raw}});
        EXPECT_TRUE(spin.finished);
        for (int32_t s : spin.StopsOf())
            EXPECT_NE(s, 8);
    }
}

// x5 makes no luck draw per reel. The 17 is drawn again, and the 16 stands although it is a wild
// too, so there is only one redraw. Reel 2's first result, 9, gives way to a draw from the 19
// stops left after skipping three, where raw 16 becomes 19.
TEST(Steering, X5RedrawsItsWildsAndKeepsReelTwosAwayWhileOneShows) {
    // Reel 0 lands on its wild twice; reel 2 then skips 16 to 18.
    ScriptedSpin spin(Theme::x5, 30,
                      {{0, 22, 0},
                       {0, 22, 0},
                       {0, 22, 0},
                       {0, 22, 17},
                       {0, 22, 16},
                       {0, 22, 5},
                       {0, 22, 9},
                       {0, 19, 16}});
    EXPECT_TRUE(spin.finished);
    EXPECT_EQ(spin.StopsOf(), (Stops{16, 5, 19}));
}

TEST(Steering, BigBonusWheelDrawsAHighValueOnceMore) {
    struct Case {
        std::vector<Draw> wheel;
        int32_t index;
    };
    const Case cases[] = {
        {{{0, 7, 0}}, 0},             // 4 stands
        {{{0, 7, 1}, {0, 7, 4}}, 4},  // 8 drawn again: 2
        {{{0, 7, 5}, {0, 7, 3}}, 3},  // 10 drawn again: 6 stands all the same
    };
    for (const Case& c : cases) {
        std::vector<Draw> draws = {{0, 32, 0},   {0, 32, 0}, {0, 32, 0},   {0, 100, 99}, {0, 32, 5},
                                   {0, 100, 99}, {0, 32, 7}, {0, 100, 99}, {0, 32, 9}};
        draws.insert(draws.end(), c.wheel.begin(), c.wheel.end());
        ScriptedSpin spin(Theme::bigbonus, 5, draws);
        EXPECT_TRUE(spin.finished);
        EXPECT_EQ(spin.state.bonus_index, c.index);
        // The spin writes the wheel's value into the tables, not the state, so MULTIPLE has to be
        // read from the tables of this same spin.
        EXPECT_EQ(spin.tables.MULTIPLE, spin.tables.BONUS[static_cast<size_t>(c.index)]);
    }
}

// The loops cover the results of the first-spin draws. a = 0 puts the wild on reel 0, and reel 1
// then draws from 1 to 4 so as not to add another; otherwise b = 0 puts it on reel 1. With a wild
// placed, reel 2 also draws from 1 to 4. With a = 3 and b = 2 none is placed yet, so reel 2 must
// show it without a draw.
TEST(Steering, BigBonusFirstSpinShowsExactlyOneWildOnTheCentreLine) {
    for (int32_t a = 0; a < 6; ++a) {
        const bool first_is_wild = a == 0;
        for (int32_t b = first_is_wild ? 1 : 0; b < 5; ++b) {
            for (int32_t c = 1; c < 5; ++c) {
                std::vector<Draw> draws = {{0, 32, 0},
                                           {0, 32, 0},
                                           {0, 32, 0},
                                           {0, 6, a},
                                           first_is_wild ? Draw{1, 5, b} : Draw{0, 5, b}};
                const bool third_drawn = first_is_wild || b == 0;
                if (third_drawn) draws.push_back({1, 5, c});
                draws.push_back({0, 7, 0});
                ScriptedSpin spin(Theme::bigbonus, 5, draws, 0);
                EXPECT_TRUE(spin.finished);
                int32_t wilds = 0;
                for (int32_t r = 0; r < 3; ++r)
                    wilds += spin.Centre(r) == 1;
                EXPECT_EQ(wilds, 1) << a << " " << b << " " << c;
                // The bonus may be missing only where the machine won nothing.
                EXPECT_TRUE(spin.state.isBonusAvailable || spin.state.win_machine[0] == 0);
                // Without a third draw c has no effect, and more rounds would repeat the same
                // spin.
                if (!third_drawn) break;
            }
        }
    }
}

// Themes whose steering the return test checks only as a law of stops: here the order and the
// bounds of every draw, and which branch each draw takes.
TEST(Steering, EachThemeDrawsInItsOwnOrder) {
    struct Case {
        const char* what;
        Theme theme;
        int32_t lb;
        std::vector<Draw> steering;  // after the three uniform draws
        // Lucky bigbonus reels draw from 16 and double the result to get an even stop: 3 gives 6
        // and 5 gives 10. On rwb a draw of 24 pulls a lucky 7 to 6, while 25 leaves the 5 alone.
        // On wildcherry a second draw of 39 leads to Range(2, 25), and 40 to Range(1, 26).
        Stops expected;
        int32_t theme_spin_count = 1;
    };
    // In the first case 99 steers reel 0 to 6, the lucky 0 lets reel 1 take 3 from all 26 stops,
    // and 35 is not below lb, so reel 2 is steered to 10. Both 10 and 6 are even, and the parity
    // draw of 4 moves reel 2 away from reel 0, to 11. In the second, 4 lies below 20 and so goes
    // down to 3.
    const Case cases[] = {
        {"triple9 moves reel 2 up off reel 0's parity",
         Theme::triple9,
         35,
         {{0, 100, 99},
          {2, 25, 6},
          {0, 100, 0},
          {0, 26, 3},
          {0, 100, 35},
          {2, 25, 10},
          {0, 100, 4}},
         {6, 3, 11}},
        {"triple9 moves reel 2 down when it is below reel 0",
         Theme::triple9,
         35,
         {{0, 100, 99},
          {2, 25, 20},
          {0, 100, 99},
          {2, 25, 5},
          {0, 100, 99},
          {2, 25, 4},
          {0, 100, 0}},
         {20, 5, 3}},
        {"triple9 in a streak makes no parity draw",
         Theme::triple9,
         65,
         {{0, 100, 99}, {2, 25, 6}, {0, 100, 99}, {2, 25, 5}, {0, 100, 99}, {2, 25, 10}},
         {6, 5, 10}},
        {"tripledouble keeps the wild out of the window without luck",
         Theme::tripledouble,
         35,
         {{0, 100, 34}, {0, 30, 0}, {0, 100, 35}, {2, 29, 2}, {0, 100, 99}, {2, 29, 28}},
         {0, 2, 28}},
        {"wildcherry: lucky, then off the window, then off the centre",
         Theme::wildcherry,
         30,
         {{0, 100, 29},
          {0, 26, 0},
          {0, 100, 30},
          {0, 100, 39},
          {2, 25, 2},
          {0, 100, 30},
          {0, 100, 40},
          {1, 26, 1}},
         {0, 2, 1}},
        {"rwb pulls a lucky stop onto a symbol below 25",
         Theme::rwb,
         20,
         {{0, 100, 19},
          {0, 32, 7},
          {0, 100, 24},
          {0, 100, 20},
          {2, 31, 30},
          {0, 100, 0},
          {0, 32, 5},
          {0, 100, 25}},
         {6, 30, 5}},
        {"x100 pulls onto a symbol below 15 only",
         Theme::x100,
         30,
         {{0, 100, 0},
          {0, 38, 9},
          {0, 100, 14},
          {0, 100, 0},
          {0, 38, 9},
          {0, 100, 15},
          {0, 100, 99},
          {0, 37, 8}},
         {8, 9, 9}},
        {"bigbonus lucky reels draw a second even stop while no wild shows",
         Theme::bigbonus,
         5,
         {{0, 100, 4},
          {0, 16, 3},
          {0, 100, 4},
          {0, 16, 2},
          {0, 16, 0},
          {0, 100, 4},
          {0, 16, 5},
          {0, 7, 0}},
         {6, 0, 10}},
        {"bigbonus unlucky reels 0 and 1 draw the wild once more, reel 2 never",
         Theme::bigbonus,
         5,
         {{0, 100, 5},
          {0, 32, 0},
          {0, 32, 0},
          {0, 100, 5},
          {0, 32, 3},
          {0, 100, 5},
          {0, 32, 0},
          {0, 7, 2}},
         {0, 3, 0}},
    };
    for (const Case& c : cases) {
        LoadedTheme loaded(c.theme);
        std::vector<Draw> draws;
        // The uniform draws span the whole reel, hence the sizes from the theme's tables. Steering
        // then replaces all three results, so the 1 drawn here has no part in the expected stops.
        for (size_t r = 0; r < 3; ++r)
            draws.push_back({0, static_cast<int32_t>(loaded.tables.REEL[r].size()), 1});
        draws.insert(draws.end(), c.steering.begin(), c.steering.end());
        ScriptedSpin spin(c.theme, c.lb, draws, c.theme_spin_count);
        EXPECT_TRUE(spin.finished) << c.what;
        EXPECT_EQ(spin.StopsOf(), c.expected) << c.what;
    }
}

// --- After the win -------------------------------------------------------------------------

TEST(AfterWin, X5DrawsABigWinAgainAndTheSecondResultStands) {
    // After the uniform draws, 8, 13 and 8 make the win that sends all three reels round again.
    // The script ends with the second set, so no further draw may follow it.
    ScriptedSpin spin(Theme::x5, 30,
                      {{0, 22, 0},
                       {0, 22, 0},
                       {0, 22, 0},
                       {0, 22, 8},
                       {0, 22, 13},
                       {0, 22, 8},
                       {0, 22, 1},
                       {0, 22, 1},
                       {0, 22, 1}});
    EXPECT_TRUE(spin.finished);
    EXPECT_EQ(spin.StopsOf(), (Stops{1, 1, 1}));
}

TEST(AfterWin, X10RedrawsOnlyWinsThatStopOnTheWild) {
    // 1, 2, 2 on the centre: reel 0 at its wild. 100 - 0.75 x 30 = 77.5 > 77.
    ScriptedSpin redrawn(Theme::x10, 30,
                         {{0, 40, 0}, {0, 40, 8}, {0, 40, 4}, {0, 100, 77}, {0, 40, 2}});
    EXPECT_TRUE(redrawn.finished);
    EXPECT_EQ(redrawn.StopsOf(), (Stops{2, 8, 4}));
    EXPECT_EQ(redrawn.state.win_machine[0], 2 * BET_50);  // one cherry

    ScriptedSpin kept(Theme::x10, 30, {{0, 40, 0}, {0, 40, 8}, {0, 40, 4}, {0, 100, 78}});
    EXPECT_TRUE(kept.finished);
    // Three of a kind pays 50 and the wild makes it ten times as much: 50 x 10 x 50 = 25000. The
    // line without the wild, below, pays 2500.
    EXPECT_EQ(kept.state.win_machine[0], 50 * 10 * BET_50);

    // Three sevens without the wild: no draw at all.
    ScriptedSpin no_wild(Theme::x10, 30, {{0, 40, 10}, {0, 40, 8}, {0, 40, 4}});
    EXPECT_TRUE(no_wild.finished);
    EXPECT_EQ(no_wild.state.win_machine[0], 50 * BET_50);
}

// At lb 30 a draw of 69 breaks the win and 70 does not; Range(0, 3) then picks the reel. What that
// reel shows decides the move: bar 62 at stop 10 goes on by 2 to 12, while bar 60 has no units to
// add and goes from 2 back to 1.
TEST(AfterWin, AmericanShiftsOneReelOfABigWin) {
    struct Case {
        Stops stops;
        int32_t reel;
        int32_t shifted;
    };
    const Case cases[] = {
        {{6, 8, 12}, 1, 7},    // a seven: one back
        {{12, 10, 2}, 0, 14},  // bar 63 on the centre: two on
        {{12, 10, 2}, 1, 12},  // bar 62: on by its units digit
        {{12, 10, 2}, 2, 1},   // bar 60: one back
    };
    for (const Case& c : cases) {
        ScriptedSpin spin(Theme::american, 30,
                          {{0, 22, c.stops[0]},
                           {0, 22, c.stops[1]},
                           {0, 22, c.stops[2]},
                           {0, 100, 69},
                           {0, 3, c.reel}});
        EXPECT_TRUE(spin.finished);
        Stops expected = c.stops;
        expected[static_cast<size_t>(c.reel)] = c.shifted;
        EXPECT_EQ(spin.StopsOf(), expected);
    }
    // In a streak (lb 80) and when the draw misses, the win stands without a reel draw.
    ScriptedSpin streak(Theme::american, 80, {{0, 22, 6}, {0, 22, 8}, {0, 22, 12}});
    // Using up just three draws shows that a streak skips even the chance draw.
    EXPECT_TRUE(streak.finished);
    ScriptedSpin missed(Theme::american, 30, {{0, 22, 6}, {0, 22, 8}, {0, 22, 12}, {0, 100, 70}});
    EXPECT_TRUE(missed.finished);
    EXPECT_EQ(missed.state.win_machine[0], 200 * BET_50);
}

// Each reel first spends a luck draw of 99 and a steered stop, so the break draws come last. A
// chance draw of 69 breaks the line and 70 does not; Range(0, 3) then picks the reel. A plain bar
// goes from 12 to 11, a nudged one from 3 to 5.
TEST(AfterWin, DeluxeBreaksBarsOnEveryReelAndThreeRedSevens) {
    struct Case {
        const char* what;
        Stops steered;
        std::vector<Draw> breaks;
        Stops expected;
    };
    const Case cases[] = {
        {"a plain bar moves back one", {6, 12, 8}, {{0, 100, 69}, {0, 3, 1}}, {6, 11, 8}},
        {"a nudged bar moves against its nudge", {3, 12, 8}, {{0, 100, 0}, {0, 3, 0}}, {5, 12, 8}},
        {"a lucky draw lets the bars stand", {6, 12, 8}, {{0, 100, 70}}, {6, 12, 8}},
        {"three red sevens move one reel on", {10, 8, 4}, {{0, 100, 0}, {0, 3, 2}}, {10, 8, 5}},
    };
    for (const Case& c : cases) {
        std::vector<Draw> draws = {{0, 30, 0}, {0, 30, 0}, {0, 30, 0}};
        for (int32_t r = 0; r < 3; ++r) {
            draws.push_back({0, 100, 99});
            draws.push_back({2, 29, c.steered[static_cast<size_t>(r)]});
        }
        draws.insert(draws.end(), c.breaks.begin(), c.breaks.end());
        ScriptedSpin spin(Theme::deluxe, 30, draws);
        EXPECT_TRUE(spin.finished) << c.what;
        EXPECT_EQ(spin.StopsOf(), c.expected) << c.what;
        for (int32_t r = 0; r < 3; ++r) {
            const auto i = static_cast<size_t>(r);
            // GetItem works on a copy, so the spin's own reel_adjust stays as DrawMachines left
            // it. The two must agree: a break that moved the stop but kept the old adjustment
            // would show up here.
            SpinState check = spin.state;
            GetItem(spin.tables, check, 0, r);
            EXPECT_EQ(check.reel_adjust[0][i], spin.state.reel_adjust[0][i]) << c.what;
        }
    }
}

// --- Four machines -------------------------------------------------------------------------

TEST(IdenticalMachines, EqualWinningCentreLinesPayAsManyTimesAsThereAreOfThem) {
    // At a stake of 50 a cherry line wins 100 and two cherries 250, before equal machines multiply
    // them.
    const Stops cherry = {2, 1, 1};         // 6, 0, 0: one cherry, 2 x bet
    const Stops two_cherries = {2, 10, 1};  // 6, 6, 0: 5 x bet
    const Stops nothing = {1, 1, 1};        // blanks
    struct Case {
        const char* what;
        std::array<Stops, 4> stops;
        std::array<int64_t, 4> wins;
        std::vector<std::vector<int32_t>> groups;
    };
    // Each win in a group is multiplied by the size of the group: three cherry machines get 100 x
    // 3 each, while the 250 of the odd one stays. Losing machines with equal lines form no group.
    // Groups are expected in the order of their lowest machine, with members rising.
    const Case cases[] = {
        {"four alike", {cherry, cherry, cherry, cherry}, {400, 400, 400, 400}, {{0, 1, 2, 3}}},
        {"three alike and one other",
         {cherry, cherry, two_cherries, cherry},
         {300, 300, 250, 300},
         {{0, 1, 3}}},
        {"losers take no part", {cherry, nothing, cherry, nothing}, {200, 0, 200, 0}, {{0, 2}}},
        {"two pairs",
         {two_cherries, cherry, two_cherries, cherry},
         {500, 200, 500, 200},
         {{0, 2}, {1, 3}}},
        {"all different", {cherry, two_cherries, nothing, nothing}, {100, 250, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        // triplex4 has no steering here: the stops are drawn machine by machine, three each,
        // twelve in all.
        std::vector<Draw> draws;
        for (const Stops& s : c.stops) {
            for (int32_t v : s)
                draws.push_back({0, 30, v});
        }
        ScriptedSpin spin(Theme::triplex4, 35, draws);
        EXPECT_TRUE(spin.finished) << c.what;
        int64_t total = 0;
        for (size_t m = 0; m < 4; ++m) {
            EXPECT_EQ(spin.state.win_machine[m], c.wins[m]) << c.what << " machine " << m;
            total += c.wins[m];
        }
        // The total is taken after the multiplying, so two pairs give 500 + 200 + 500 + 200 =
        // 1400.
        EXPECT_EQ(spin.state._win, total) << c.what;
        std::vector<std::vector<int32_t>> groups;
        for (const IdenticalGroup& g : spin.state.identicals.Groups()) {
            groups.emplace_back(g.Members().begin(), g.Members().end());
        }
        EXPECT_EQ(groups, c.groups) << c.what;
    }
}

// The state starts with leftovers of another result. Stops 5, 7 and 9 bring no bonus, so a spin
// that set these fields only when it had something to report would leave the old values behind.
TEST(Outcome, ASpinStartsFromCleanResults) {
    LoadedTheme loaded(Theme::bigbonus);
    loaded.state.isBonusAvailable = true;
    loaded.state._win = 99;
    loaded.state.win_type_name = Types::super_triple_bonus;
    ScriptedGameRandom random({{0, 32, 0},
                               {0, 32, 0},
                               {0, 32, 0},
                               {0, 100, 99},
                               {0, 32, 5},
                               {0, 100, 99},
                               {0, 32, 7},
                               {0, 100, 99},
                               {0, 32, 9},
                               {0, 7, 0}});
    const SpinInputs inputs{
        .credit = 100000, .bet = BET_50, .spin_count = 100, .theme_spin_count = 3};
    DrawMachines(loaded.tables, loaded.state, inputs, 5, random);
    EXPECT_TRUE(random.Finished());
    EXPECT_FALSE(loaded.state.isBonusAvailable);
    EXPECT_EQ(loaded.state._win, loaded.state.win_machine[0]);
    EXPECT_EQ(loaded.state.win_type_name, loaded.state.win_type[0][0]);
}

}  // namespace
}  // namespace kestrune
