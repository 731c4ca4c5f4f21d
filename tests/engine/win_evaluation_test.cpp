/*
 * Checks how the symbols in a window turn into a win. The parameterised cases write a window, and
 * a nudge or multiplier where one is given, straight into a LoadedTheme, then let EvaluateLine
 * judge one payline and compare kind, amount and marks. LineAmount is tested by itself for
 * truncation and range. GetWin comes last: it adds up the paylines of a machine and updates the
 * best kind seen, which lives on in the state from one call to the next.
 */
#include "engine/win_evaluation.hpp"

#include <optional>

#include <gtest/gtest.h>

#include "engine/theme.hpp"
#include "tests/engine/engine_fixture.hpp"

namespace kestrune {
namespace {

using testing::LoadedTheme;
using Windows = std::array<std::array<int32_t, 3>, 3>;  // per reel: rows 0, 1, 2

// Puts one code per reel on the centre row, with 0 in the rows beside it. Code 0 is a blank, yet
// three of them on the line pay in rwb and american.
constexpr Windows Centre(int32_t a, int32_t b, int32_t c) {
    return {{{0, a, 0}, {0, b, 0}, {0, c, 0}}};
}

// One window and the win expected from it. The fields after amount have defaults but are filled by
// position, so a case that sets adjust must also spell out marks and multiple, as the nudged
// deluxe case does with std::nullopt.
struct LineCase {
    // Also becomes the name of the test, with underscores for punctuation and spaces, so two texts
    // must differ in their letters or digits.
    const char* what;
    Theme theme;
    Windows windows;
    // Counts from 0, so 4 is payline 5.
    int32_t payline;
    Types kind;
    int64_t amount;  // at a bet of 50
    // One entry per reel, -1 where its symbol takes no part. On a line win 1 stands for the symbol
    // on the line even if the line slants: payline 5 of x5 runs through rows 0, 1 and 2 and still
    // gives 1, 1, 1. Cherries that wildcherry counts across the window give their own row, such as
    // 2, 1, 0.
    std::array<int32_t, 3> marks = {1, 1, 1};
    // Empty keeps the MULTIPLE the theme was opened with.
    std::optional<int32_t> multiple = std::nullopt;
    // The nudge of each reel. In the deluxe case 1 brings the 41 from row 0 onto the centre line;
    // with 0 the same window pays nothing.
    std::array<int32_t, 3> adjust = {0, 0, 0};
};

class LineRules : public ::testing::TestWithParam<LineCase> {};

// The window is written directly, so its symbols need not stand next to each other on a strip.
// Kinds are compared by name so that a failure prints readable text.
TEST_P(LineRules, PayTheFirstMatchingRule) {
    const LineCase& c = GetParam();
    LoadedTheme loaded(c.theme);
    // Has to be set before EvaluateLine runs. With 8, a bigbonus wild beside two sevens pays 60 *
    // 8 * 50 = 24,000; with 10, three wilds still pay the plain 3000 * 50 = 150,000.
    if (c.multiple) loaded.tables.MULTIPLE = *c.multiple;
    loaded.state.reel_item[0] = c.windows;
    loaded.state.reel_adjust[0] = c.adjust;
    const LineWin win = EvaluateLine(loaded.tables, loaded.state, 0, c.payline, 50);
    EXPECT_EQ(TypesName(win.kind), TypesName(c.kind));
    EXPECT_EQ(win.amount, c.amount);
    EXPECT_EQ(win.marks, c.marks);
}

// Must equal the bet passed to EvaluateLine, since the expected amounts are built from it.
constexpr int32_t B = 50;
constexpr std::array<int32_t, 3> NO_MARKS = {-1, -1, -1};

// Amounts are written as pay times wild factors times bet. Tripledouble 1, 2, 3 gives 80 * 3 * 2 *
// 50 = 24,000, as code 1 triples and code 2 doubles. Order matters where two rules fit: x5 1, 1, 5
// pays 5 * 50 = 250 for the two wilds and leaves the 5 unmarked, while 1, 1, 4 pays 6 * 25 * 50 =
// 7,500. The deluxe codes 41, 40 and 42 share the tens digit 4 and so match as one symbol.
INSTANTIATE_TEST_SUITE_P(
    Themes, LineRules,
    ::testing::Values(
        // Top lines and the fixed or payline-dependent pays.
        LineCase{"x5 wilds on payline 5 pay five times",
                 Theme::x5,
                 {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
                 4,
                 Types::superx5,
                 400 * 5 * B},
        LineCase{"x5 wilds on payline 1", Theme::x5, Centre(1, 1, 1), 0, Types::superx5, 400 * B},
        LineCase{"triple9 wilds on the last payline pay 500",
                 Theme::triple9,
                 {{{0, 0, 1}, {0, 1, 0}, {0, 0, 1}}},
                 8,
                 Types::super_triple_diamond,
                 500 * B},
        LineCase{"triple9 wilds elsewhere", Theme::triple9, Centre(1, 1, 1), 0,
                 Types::super_triple_diamond, 200 * B},
        LineCase{"x100 top line", Theme::x100, Centre(2, 2, 1), 0, Types::superx100, 5000 * B},
        LineCase{"bigbonus wilds take no wheel value",
                 Theme::bigbonus,
                 Centre(1, 1, 1),
                 0,
                 Types::super_triple_bonus,
                 3000 * B,
                 {1, 1, 1},
                 10},
        // Wild multipliers.
        LineCase{"tripledouble mixes its two wilds", Theme::tripledouble, Centre(1, 2, 3), 0,
                 Types::triple_seven_red, 80 * 3 * 2 * B},
        LineCase{"tripledouble wilds only", Theme::tripledouble, Centre(1, 2, 2), 0,
                 Types::triple_double, 800 * B},
        LineCase{"tripledouble doubling wild unmarked",
                 Theme::tripledouble,
                 Centre(0, 2, 8),
                 0,
                 Types::trivial,
                 2 * 2 * B,
                 {-1, -1, 1}},
        LineCase{"tripledouble single cherry with a wild",
                 Theme::tripledouble,
                 Centre(8, 1, 0),
                 0,
                 Types::trivial,
                 2 * 3 * B,
                 {1, 1, -1}},
        LineCase{"x2345 outer and middle wilds", Theme::x2345, Centre(4, 1, 5), 0,
                 Types::triple_seven_red, 5 * 2 * 5 * B},
        LineCase{"x2345 top line named by the middle code", Theme::x2345, Centre(4, 2, 4), 0,
                 Types::superx2, 200 * B},
        LineCase{"x2345 a four and a middle wild",
                 Theme::x2345,
                 Centre(0, 1, 4),
                 0,
                 Types::trivial,
                 2 * B,
                 {-1, 1, 1}},
        LineCase{"x2345 a middle wild alone",
                 Theme::x2345,
                 Centre(0, 3, 0),
                 0,
                 Types::trivial,
                 15,
                 {-1, 1, -1}},
        LineCase{"bigbonus wilds take the wheel value",
                 Theme::bigbonus,
                 Centre(1, 2, 2),
                 0,
                 Types::triple_seven_red,
                 60 * 8 * B,
                 {1, 1, 1},
                 8},
        LineCase{"triple two wilds and a cherry", Theme::triple, Centre(1, 1, 6), 0, Types::trivial,
                 10 * 9 * B},
        LineCase{"triple one cherry marks the wild too",
                 Theme::triple,
                 Centre(6, 0, 1),
                 0,
                 Types::trivial,
                 2 * 3 * B,
                 {1, -1, 1}},
        // Rule order.
        LineCase{"x5 two wilds come before a triple of fives",
                 Theme::x5,
                 Centre(1, 1, 5),
                 0,
                 Types::trivial,
                 5 * B,
                 {1, 1, -1}},
        LineCase{"x5 two wilds and a bar four", Theme::x5, Centre(1, 1, 4), 0, Types::awesome,
                 6 * 25 * B},
        LineCase{"x5 one cherry pays 0.4 of the bet",
                 Theme::x5,
                 Centre(7, 0, 0),
                 0,
                 Types::trivial,
                 20,
                 {1, -1, -1}},
        LineCase{"american two wilds",
                 Theme::american,
                 Centre(1, 1, 0),
                 0,
                 Types::trivial,
                 5 * B,
                 {1, 1, -1}},
        LineCase{"american red white blue sevens with a wild", Theme::american, Centre(2, 1, 4), 0,
                 Types::triple_seven_rwb, 400 * B},
        // Cherries counted anywhere in the window.
        LineCase{"wildcherry cherries on three rows",
                 Theme::wildcherry,
                 {{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}},
                 0,
                 Types::triple_cherry,
                 80 * B,
                 {2, 1, 0}},
        LineCase{"wildcherry two cherries off the line",
                 Theme::wildcherry,
                 {{{0, 0, 1}, {1, 0, 0}, {0, 3, 0}}},
                 0,
                 Types::trivial,
                 5 * B,
                 {2, 0, -1}},
        LineCase{"wildcherry centre wild doubles", Theme::wildcherry, Centre(1, 2, 2), 0,
                 Types::triple_seven_red, 60 * 2 * B},
        // Blanks and colours.
        LineCase{"rwb three blanks", Theme::rwb, Centre(0, 0, 0), 0, Types::trivial, B},
        LineCase{"american three blanks", Theme::american, Centre(0, 0, 0), 0, Types::trivial, B},
        LineCase{"rwb sevens in colour order", Theme::rwb, Centre(1, 2, 3), 0,
                 Types::triple_seven_rwb, 2400 * B},
        LineCase{"rwb red white blue mixed", Theme::rwb, Centre(6, 2, 4), 0, Types::red_white_blue,
                 20 * B},
        LineCase{"rwb three red sevens pay 1199", Theme::rwb, Centre(1, 1, 1), 0,
                 Types::triple_seven_red, 1199 * B},
        // Nudges: the symbol that slides onto the line counts, by its tens.
        LineCase{"deluxe nudged bar",
                 Theme::deluxe,
                 {{{41, 0, 0}, {0, 40, 0}, {0, 42, 0}}},
                 0,
                 Types::awesome,
                 25 * B,
                 {1, 1, 1},
                 std::nullopt,
                 {1, 0, 0}},
        LineCase{"deluxe unnudged bar stays off",
                 Theme::deluxe,
                 {{{41, 0, 0}, {0, 40, 0}, {0, 42, 0}}},
                 0,
                 Types::none,
                 0,
                 NO_MARKS},
        // x50 and x100 part ways on the cherries with the multiplier.
        LineCase{"x50 cherries with the multiplier", Theme::x50, Centre(8, 8, 1), 0, Types::trivial,
                 10 * 50 * B},
        LineCase{"x100 cherries with the multiplier",
                 Theme::x100,
                 Centre(8, 8, 1),
                 0,
                 Types::trivial,
                 4 * 100 * B,
                 {1, 1, -1}},
        LineCase{"x50 a wild alone with the multiplier",
                 Theme::x50,
                 Centre(2, 0, 1),
                 0,
                 Types::trivial,
                 2 * 50 * B,
                 {1, -1, -1}},
        LineCase{"x50 sevens and bars mixed", Theme::x50, Centre(3, 6, 1), 0, Types::trivial,
                 1 * 50 * B},
        LineCase{"x10 three wilds", Theme::x10, Centre(1, 1, 1), 0, Types::superx10, 5000 * B},
        LineCase{"x10 mixed bars with a wild", Theme::x10, Centre(30, 1, 50), 0, Types::trivial,
                 5 * 10 * B},
        LineCase{"no match", Theme::triple, Centre(2, 3, 0), 0, Types::none, 0, NO_MARKS}),
    [](const ::testing::TestParamInfo<LineCase>& param) {
        // GoogleTest accepts only letters, digits and underscores here and needs unique names: "x5
        // one cherry pays 0.4 of the bet" becomes x5_one_cherry_pays_0_4_of_the_bet.
        std::string name = param.param.what;
        for (char& ch : name) {
            // std::isalnum is undefined for negative values other than EOF, which a plain char may
            // hold, hence the cast.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// Fractions are cut off, not rounded: 0.4 * 7 = 2.8 gives 2, and 0.5 * 1 gives 0.
TEST(LineAmount, IsSinglePrecisionTruncatedTowardZero) {
    EXPECT_EQ(LineAmount(0.4f, 50, 1), 20);
    EXPECT_EQ(LineAmount(0.4f, 7, 1), 2);
    EXPECT_EQ(LineAmount(0.5f, 1, 1), 0);
    EXPECT_EQ(LineAmount(5000, 100000, 1), 500'000'000);
    // The result is beyond the 32-bit limit of 2,147,483,647, so the amount has to be carried in
    // 64 bits. Single precision holds this value exactly, which is why an exact comparison works.
    EXPECT_EQ(LineAmount(60, 100000, 1000), 6'000'000'000);
}

TEST(GetWin, SumsPaylinesAndKeepsTheBestKindOfTheSpin) {
    LoadedTheme loaded(Theme::x5);
    // Centre line three sevens (index 1), bottom line a single cherry.
    loaded.state.reel_item[0] = {{{0, 2, 0}, {7, 2, 0}, {0, 2, 0}}};
    GetWin(loaded.tables, loaded.state, 0, 50);
    // The three 2s on the centre line pay 12 * 50 = 600, and the lone 7 in row 0 of the middle
    // reel pays 0.4 * 50 = 20, together 620. No other line adds to it.
    EXPECT_EQ(loaded.state.win_machine[0], 12 * 50 + 20);
    EXPECT_EQ(loaded.state.win_type[0][0], Types::triple_seven_red);
    // Payline index 2 runs through row 0, where the cherry lies; index 1 meets only blanks.
    EXPECT_EQ(loaded.state.win_type[0][2], Types::trivial);
    EXPECT_EQ(loaded.state.win_type[0][1], Types::none);
    // The trivial win of the cherry does not displace the sevens.
    EXPECT_EQ(loaded.state.win_type_name, Types::triple_seven_red);

    // A second evaluation with a smaller win keeps the running best kind.
    loaded.state.reel_item[0] = Centre(0, 0, 0);
    GetWin(loaded.tables, loaded.state, 0, 50);
    // The machine's win is written anew by each call, not added to, so 620 drops to 0.
    EXPECT_EQ(loaded.state.win_machine[0], 0);
    EXPECT_EQ(loaded.state.win_type_name, Types::triple_seven_red);
    // The marks are renewed too, so the centre line no longer points at the earlier sevens.
    EXPECT_EQ(loaded.state.win_position[0][0], NO_MARKS);
}

}  // namespace
}  // namespace kestrune
