// The spin's line tables against the rule chains they are built from, and whole spins drawn
// with the tables against spins drawn with the rule chains alone.

#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/bet_ladder.hpp"
#include "engine/line_lookup.hpp"
#include "engine/simulation.hpp"
#include "engine/spin_outcome.hpp"
#include "engine/xoshiro256.hpp"
#include "tests/engine/engine_fixture.hpp"

namespace kestrune {
namespace {

using testing::LoadedTheme;

// Checks the table path of the engine in widening steps: single line entries, single stops, drawn
// spins, runs of spins, then simulator totals against stored figures. Most tests keep two loaded
// copies of a theme, send the same stops or the same seeded draws through both, and compare the
// resulting states field by field with exact equality. The three helpers supply what the loops
// walk over: the themes, numbered from 1 to THEME_COUNT, the multipliers and the symbol codes.
// Multiplier and theme live in the mutable tables, so a test that changes them must change them on
// both sides.
std::vector<Theme> AllThemes() {
    std::vector<Theme> themes;
    for (int32_t n = 1; n <= THEME_COUNT; ++n)
        themes.push_back(static_cast<Theme>(n));
    return themes;
}

// The wild multipliers a theme's spins can play with.
std::vector<int32_t> Multiples(const MachineTables& tables) {
    // The multiplier as loaded comes first. The list is a copy, so a caller may overwrite
    // tables.MULTIPLE while it loops over the result.
    std::vector<int32_t> multiples = {tables.MULTIPLE};
    if (tables._theme == Theme::bigbonus) {
        multiples.insert(multiples.end(), tables.BONUS.begin(), tables.BONUS.end());
    }
    return multiples;
}

std::vector<int32_t> CodesOf(const std::vector<int32_t>& strip) {
    // A strip repeats its codes over many stops. The set keeps one of each in ascending order, so
    // the strip 3, 1, 3, 2 gives 1, 2, 3, and the nested loops over three reels grow with the
    // number of distinct codes, not with the strip lengths.
    std::set<int32_t> codes(strip.begin(), strip.end());
    return {codes.begin(), codes.end()};
}

// Every combination of the codes each reel can show, in the rows of every payline, evaluated by
// the rule chain and read from the tables, for every bet of the ladder. On wildcherry, whose
// cherry counts anywhere in the window, each other row of a window also shows a cherry or not.
TEST(LineTables, AnswerLikeTheRuleChainsForEveryCombinationOfCodes) {
    for (Theme theme : AllThemes()) {
        LoadedTheme loaded(theme);
        MachineTables& tables = loaded.tables;
        const LineTables& lines = tables.line_tables;
        // The lookups below read the tables directly, without the theme check that PlanLines
        // makes, so the match is asserted first.
        ASSERT_EQ(lines.theme, theme);
        const bool cherry_rows = theme == Theme::wildcherry;
        std::array<std::vector<int32_t>, 3> codes;
        for (size_t r = 0; r < 3; ++r)
            codes[r] = CodesOf(tables.REEL[r]);
        int64_t compared = 0;
        for (int32_t multiple : Multiples(tables)) {
            // EvaluateLine gets its multiplier through the tables while the lookup gets it through
            // the variant. Both have to be on the same one, or the amounts would differ for a
            // reason that has nothing to do with the entries.
            tables.MULTIPLE = multiple;
            const LineEntry* variant = lines.Variant(multiple);
            // The pointer is indexed further down, so a multiplier without a variant has to end
            // the test here.
            ASSERT_NE(variant, nullptr) << ThemeName(theme) << " " << multiple;
            for (int32_t l = 0; l < tables._payline; ++l) {
                const auto& rows = tables.paylines[static_cast<size_t>(l)];
                const int32_t others = cherry_rows ? 4 : 1;  // the other two rows: cherry or not
                for (int32_t c0 : codes[0]) {
                    for (int32_t c1 : codes[1]) {
                        for (int32_t c2 : codes[2]) {
                            // The pattern packs two bits for each reel, one for each row off the
                            // payline. With others at 4 that makes 4 x 4 x 4 = 64 patterns; with
                            // others at 1 only pattern 0 runs and the other rows stay 0.
                            for (int32_t pattern = 0; pattern < others * others * others;
                                 ++pattern) {
                                SpinState& state = loaded.state;
                                // The windows are written by hand instead of by GetItem, so the
                                // adjustments are set by hand too and nothing from another stop
                                // takes part.
                                state.reel_adjust[0] = {0, 0, 0};
                                const std::array<int32_t, 3> shown = {c0, c1, c2};
                                int32_t key = 0;
                                for (size_t r = 0; r < 3; ++r) {
                                    auto& window = state.reel_item[0][r];
                                    // Takes the reel's base-4 digit out of the pattern. Pattern 27
                                    // gives 27 % 4 = 3 for reel 0, 27 / 4 % 4 = 2 for reel 1 and
                                    // 27 / 16 % 4 = 1 for reel 2.
                                    const int32_t bits = pattern /
                                                         (r == 0   ? 1
                                                          : r == 1 ? 4
                                                                   : 16) %
                                                         4;
                                    window = {0, 0, 0};
                                    int32_t other = 0;
                                    for (size_t row = 0; row < 3; ++row) {
                                        // The payline's row is skipped without advancing other, so
                                        // the bits number only the remaining two rows. With the
                                        // payline on row 1, bit 0 stands for row 0 and bit 1 for
                                        // row 2.
                                        if (static_cast<int32_t>(row) == rows[r]) continue;
                                        if (bits & (1 << other)) window[row] = 1;
                                        ++other;
                                    }
                                    // Has to come before KeyPart, which is given the whole window
                                    // as well as the code on the line.
                                    window[static_cast<size_t>(rows[r])] = shown[r];
                                    key += lines.KeyPart(static_cast<int32_t>(r), shown[r], window);
                                }
                                // The three key parts add up to a position within one line's
                                // block, and line_offset moves it to the block of line l inside
                                // the variant.
                                const LineEntry& entry =
                                    variant[lines.line_offset[static_cast<size_t>(l)] + key];
                                // The entry is looked up once and serves the whole ladder: it
                                // holds a payout and a multiplier, and the bet enters only in
                                // LineAmount. Kind and marks therefore have to agree at every bet.
                                for (int32_t bet : BET) {
                                    const LineWin rules = EvaluateLine(tables, state, 0, l, bet);
                                    ASSERT_EQ(LineAmount(entry.payout, static_cast<float>(bet),
                                                         entry.multiplier),
                                              rules.amount)
                                        << ThemeName(theme) << " line " << l << " " << c0 << ","
                                        << c1 << "," << c2 << " bet " << bet;
                                    ASSERT_EQ(entry.kind, rules.kind);
                                    ASSERT_EQ(entry.marks, rules.marks);
                                    ++compared;
                                }
                            }
                        }
                    }
                }
            }
        }
        // Guards against a pass without any work: an empty strip or a payline count of zero would
        // skip the loops and compare nothing.
        EXPECT_GT(compared, 0);
    }
}

// Every stop of every machine, shown and paid through the tables, leaves the spin state exactly
// as GetItem and GetWin leave it (nudges, wildcherry windows and per-payline pays included).
TEST(LineTables, StopAndPayLikeGetItemAndGetWinOnEveryStop) {
    for (Theme theme : AllThemes()) {
        LoadedTheme rules(theme);
        LoadedTheme table(theme);
        // One set of lengths serves both sides, since the two copies are loaded from the same
        // theme.
        const auto L = [&](size_t r) { return static_cast<int32_t>(rules.tables.REEL[r].size()); };
        for (int32_t multiple : Multiples(rules.tables)) {
            rules.tables.MULTIPLE = multiple;
            table.tables.MULTIPLE = multiple;
            for (int32_t bet : {BET[0], BET[5], BET[10]}) {
                for (int32_t s0 = 0; s0 < L(0); ++s0) {
                    for (int32_t s1 = 0; s1 < L(1); ++s1) {
                        for (int32_t s2 = 0; s2 < L(2); ++s2) {
                            rules.Stop(0, s0, s1, s2);
                            // The kind belongs to the whole state and not to one machine. Both
                            // sides start from none, so a kind left by the previous stop cannot
                            // pass for this one's.
                            rules.state.win_type_name = Types::none;
                            GetWin(rules.tables, rules.state, 0, bet);
                            table.state.win_type_name = Types::none;
                            // Does in one call what Stop and GetWin do on the other side. Neither
                            // state is renewed between stops, so both sides also have to clear or
                            // overwrite the same leftovers.
                            StopAndPayByTable(table.tables, table.state, 0, {s0, s1, s2}, bet);
                            const SpinState& a = rules.state;
                            const SpinState& b = table.state;
                            // The text is put together only when an assertion fails, which keeps
                            // string building out of the innermost loop.
                            const auto where = [&] {
                                return std::string(ThemeName(theme)) + " " + std::to_string(s0) +
                                       "," + std::to_string(s1) + "," + std::to_string(s2) +
                                       " bet " + std::to_string(bet);
                            };
                            ASSERT_EQ(a.reel_index[0], b.reel_index[0]) << where();
                            ASSERT_EQ(a.reel_item[0], b.reel_item[0]) << where();
                            ASSERT_EQ(a.reel_adjust[0], b.reel_adjust[0]) << where();
                            ASSERT_EQ(a.win_machine[0], b.win_machine[0]) << where();
                            ASSERT_EQ(a.win_line[0], b.win_line[0]) << where();
                            ASSERT_EQ(a.win_type[0], b.win_type[0]) << where();
                            ASSERT_EQ(a.win_position[0], b.win_position[0]) << where();
                            ASSERT_EQ(a.win_type_name, b.win_type_name) << where();
                        }
                    }
                }
            }
        }
    }
}

TEST(LineTables, ServeOnlyTheThemeAndMultipliersTheyWereBuiltFor) {
    LoadedTheme loaded(Theme::x5);
    // The unchanged tables have to be served first; only then do the null results below show the
    // effect of the changed theme or multiplier.
    EXPECT_NE(PlanLines(loaded.tables).variant, nullptr);
    loaded.tables._theme = Theme::triple;
    EXPECT_EQ(PlanLines(loaded.tables).lines, nullptr);
    // The right theme is put back so that the next refusal can come from the multiplier alone. A
    // wrong theme leaves lines null, a missing multiplier leaves variant null.
    loaded.tables._theme = Theme::x5;

    // A multiplier without tables of its own is paid as the rule chain pays it.
    LoadedTheme by_rules(Theme::x5);
    loaded.tables.MULTIPLE = by_rules.tables.MULTIPLE = 7;
    EXPECT_EQ(PlanLines(loaded.tables).variant, nullptr);
    by_rules.Stop(0, 17, 2, 17);
    GetWin(by_rules.tables, by_rules.state, 0, 50);
    loaded.Stop(0, 17, 2, 17);
    GetWinByTable(loaded.tables, loaded.state, 0, 50);
    EXPECT_EQ(loaded.state.win_machine[0], by_rules.state.win_machine[0]);
    EXPECT_EQ(loaded.state.win_line[0], by_rules.state.win_line[0]);

    // An unknown theme number builds tables that serve nothing.
    MachineTables tables;
    SpinState state;
    LoadTheme(99, tables, state, [](const std::string&, const std::string& f) { return f; });
    // Theme{} has the value 0, and themes are numbered from 1, so these tables match none of them.
    EXPECT_EQ(tables.line_tables.theme, Theme{});
}

// Spins drawn through the tables against spins drawn with the tables taken away (the rule chains
// answer then): the same draws, the same outcome after every spin.
TEST(LineTables, SpinsDrawTheSameOutcomesAsTheRuleChains) {
    for (Theme theme : AllThemes()) {
        for (int32_t lb : {0, 30, 65, 100}) {
            LoadedTheme fast(theme);
            LoadedTheme rules(theme);
            // Default tables carry the theme value 0, which equals no loaded theme, so the table
            // path finds nothing to use and the same DrawMachines call falls back to the rules.
            rules.tables.line_tables = LineTables{};
            const SpinInputs inputs{
                .credit = 100000, .bet = 250, .spin_count = 9, .theme_spin_count = 9};
            // Equal seeds but separate generators: each side consumes its own draws, so an extra
            // or missing draw on one side shows up as a difference.
            Xoshiro256 a(31), b(31);
            for (int32_t spin = 0; spin < 3000; ++spin) {
                DrawMachines(fast.tables, fast.state, inputs, lb, a);
                DrawMachines(rules.tables, rules.state, inputs, lb, b);
                const SpinState& x = fast.state;
                const SpinState& y = rules.state;
                ASSERT_EQ(x.reel_index, y.reel_index) << ThemeName(theme) << " lb " << lb;
                ASSERT_EQ(x.reel_item, y.reel_item);
                ASSERT_EQ(x.reel_adjust, y.reel_adjust);
                ASSERT_EQ(x.win_machine, y.win_machine);
                ASSERT_EQ(x.win_line, y.win_line);
                ASSERT_EQ(x.win_type, y.win_type);
                ASSERT_EQ(x.win_position, y.win_position);
                ASSERT_EQ(x.win_type_name, y.win_type_name);
                ASSERT_EQ(x._win, y._win);
                ASSERT_EQ(x.bonus_index, y.bonus_index);
                ASSERT_EQ(x.isBonusAvailable, y.isBonusAvailable);
                // The multiplier is kept in the tables and not in the state, so it needs a
                // comparison of its own.
                ASSERT_EQ(fast.tables.MULTIPLE, rules.tables.MULTIPLE);
                // Equal sizes are required first because the loop below uses one size to index the
                // groups of both sides; group slots beyond the size are not compared.
                ASSERT_EQ(x.identicals.size, y.identicals.size);
                for (int32_t g = 0; g < x.identicals.size; ++g) {
                    const auto& gx = x.identicals.groups[static_cast<size_t>(g)];
                    const auto& gy = y.identicals.groups[static_cast<size_t>(g)];
                    ASSERT_TRUE(std::ranges::equal(gx.Members(), gy.Members()));
                }
                // Takes one further number from each generator. Equal numbers show that both stand
                // at the same point, and since each side gives up one, they start the next spin
                // still in step.
                ASSERT_EQ(a.Next(), b.Next()) << "the same draws";
            }
        }
    }
}

// A run leaves every spin's rows as a spin of its own does, the rows of the lines a machine does
// not play included (a run clears them once, with its first spin).
TEST(LineTables, ARunOfSpinsIsAsManySingleSpins) {
    for (Theme theme : {Theme::x5, Theme::x2345, Theme::bigbonus, Theme::deluxe, Theme::triplex4,
                        Theme::american}) {
        LoadedTheme run(theme);
        LoadedTheme single(theme);
        const SpinInputs inputs{
            .credit = 100000, .bet = 50, .spin_count = 9, .theme_spin_count = 9};
        Xoshiro256 a(5), b(5);
        std::vector<SpinState> spun;
        // The callback stores a copy of the state for each spin, because the whole run is finished
        // before the first single spin is drawn for comparison.
        DrawMachinesRepeatedly(run.tables, run.state, inputs, 40, a, 2000,
                               [&](const SpinState& s) { spun.push_back(s); });
        for (const SpinState& x : spun) {
            DrawMachines(single.tables, single.state, inputs, 40, b);
            const SpinState& y = single.state;
            ASSERT_EQ(x._win, y._win) << ThemeName(theme);
            ASSERT_EQ(x.reel_index, y.reel_index) << ThemeName(theme);
            ASSERT_EQ(x.win_line, y.win_line) << ThemeName(theme);
            ASSERT_EQ(x.win_type, y.win_type) << ThemeName(theme);
            ASSERT_EQ(x.win_position, y.win_position) << ThemeName(theme);
            ASSERT_EQ(x.win_type_name, y.win_type_name) << ThemeName(theme);
        }
        // The run has used up all its draws before the single spins begin, so the generators can
        // be compared only once, at the end.
        EXPECT_EQ(a.Next(), b.Next());
    }
}

// The simulator's figures for a seed, as they were before the spin read its tables.
TEST(LineTables, SimulationsOfASeedAreUnchanged) {
    struct Recorded {
        Theme theme;
        LuckMode luck;
        int64_t win_total;
        int64_t winning_spins;
        int64_t max_win;
        // Squaring the value makes the sum depend on which kinds were won, where a plain count
        // would not: one spin moved from kind 2 to kind 3 changes it by 9 - 4 = 5.
        int64_t kinds;  // sum over the kinds of value^2 x spins
    };
    // These figures hold only for the options set in the loop below. A change to the spins, seed,
    // bet index, reel strips, pays or order of draws can change them. The base and streak rows of
    // x5 and of triplex4 hold the same numbers.
    const Recorded recorded[] = {
        {Theme::x5, LuckMode::base, 35933200, 50929, 25000, 46070395},
        {Theme::x5, LuckMode::streak, 35933200, 50929, 25000, 46070395},
        {Theme::x5, LuckMode::live, 35918400, 51133, 25000, 46073993},
        {Theme::x2345, LuckMode::base, 37047600, 42072, 151200, 46186664},
        {Theme::x2345, LuckMode::streak, 92286800, 57719, 272350, 45062781},
        {Theme::x2345, LuckMode::live, 49245600, 45804, 272350, 45920879},
        {Theme::triple, LuckMode::base, 59513500, 23583, 360000, 47309850},
        {Theme::triple, LuckMode::streak, 71907000, 23027, 360000, 47321160},
        {Theme::triple, LuckMode::live, 56751500, 23915, 360000, 47293537},
        {Theme::bigbonus, LuckMode::base, 67872500, 24686, 1920000, 47246296},
        {Theme::bigbonus, LuckMode::streak, 415335500, 46662, 3000000, 45967568},
        {Theme::bigbonus, LuckMode::live, 71191000, 24921, 750000, 47220551},
        {Theme::deluxe, LuckMode::base, 55508500, 25728, 160000, 47235067},
        {Theme::deluxe, LuckMode::streak, 87130000, 29695, 160000, 47008173},
        {Theme::deluxe, LuckMode::live, 57195000, 26000, 160000, 47220522},
        {Theme::wildcherry, LuckMode::base, 51936000, 23966, 120000, 47273672},
        {Theme::wildcherry, LuckMode::streak, 71672500, 28961, 500000, 47028310},
        {Theme::wildcherry, LuckMode::live, 54435000, 24122, 120000, 47253115},
        {Theme::tripledouble, LuckMode::base, 66691500, 23721, 400000, 47287938},
        {Theme::tripledouble, LuckMode::streak, 82383000, 23284, 400000, 47296595},
        {Theme::tripledouble, LuckMode::live, 67492000, 24100, 400000, 47273795},
        {Theme::rwb, LuckMode::base, 46151000, 17476, 100000, 47545872},
        {Theme::rwb, LuckMode::streak, 61553000, 16790, 1200000, 47540642},
        {Theme::rwb, LuckMode::live, 47493000, 17401, 599500, 47545152},
        {Theme::x10, LuckMode::base, 83696500, 24291, 2500000, 47304128},
        {Theme::x10, LuckMode::streak, 118714500, 24360, 2500000, 47292418},
        {Theme::x10, LuckMode::live, 79324000, 24042, 2500000, 47315875},
        {Theme::x50, LuckMode::base, 117235000, 25186, 1500000, 47199714},
        {Theme::x50, LuckMode::streak, 270002000, 30729, 2000000, 46917308},
        {Theme::x50, LuckMode::live, 141830000, 25009, 2000000, 47198954},
        {Theme::x100, LuckMode::base, 129317500, 22864, 1500000, 47304097},
        {Theme::x100, LuckMode::streak, 254213500, 26098, 2500000, 47153678},
        {Theme::x100, LuckMode::live, 138431000, 22996, 2500000, 47290736},
        {Theme::triple9, LuckMode::base, 44783500, 31431, 105000, 46127929},
        {Theme::triple9, LuckMode::streak, 68665000, 33607, 304500, 45907549},
        {Theme::triple9, LuckMode::live, 47673750, 31620, 304500, 46125597},
        {Theme::triplex4, LuckMode::base, 363778500, 64416, 508500, 45240572},
        {Theme::triplex4, LuckMode::streak, 363778500, 64416, 508500, 45240572},
        {Theme::triplex4, LuckMode::live, 361092500, 64392, 502000, 45245190},
        {Theme::american, LuckMode::base, 76578000, 25073, 1000000, 47146915},
        {Theme::american, LuckMode::streak, 145569500, 26678, 1000000, 46737125},
        {Theme::american, LuckMode::live, 78250000, 25139, 1000000, 47132696},
    };
    for (const Recorded& r : recorded) {
        SimulationOptions options;
        options.theme = r.theme;
        options.luck = r.luck;
        options.spins = 100000;
        options.seed = 7;
        options.bet_index = 3;
        const SimulationResult result = Simulate(options);
        // Summed in 64 bits from the per-kind counts, in the same way as the recorded column.
        // Starting at 1 loses nothing, since index 0 would add 0.
        int64_t kinds = 0;
        for (int64_t k = 1; k < static_cast<int64_t>(result.kinds.size()); ++k)
            kinds += k * k * result.kinds[static_cast<size_t>(k)];
        // EXPECT lets the loop go on after a mismatch, so one run reports every row and figure
        // that differs.
        EXPECT_EQ(result.win_total, r.win_total)
            << ThemeName(r.theme) << " " << LuckModeName(r.luck);
        EXPECT_EQ(result.winning_spins, r.winning_spins) << ThemeName(r.theme);
        EXPECT_EQ(result.max_win, r.max_win) << ThemeName(r.theme);
        EXPECT_EQ(kinds, r.kinds) << ThemeName(r.theme);
    }
}

}  // namespace
}  // namespace kestrune
