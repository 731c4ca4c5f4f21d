/*
 * Holds the constant data of the fourteen machines: reel strips, paytables and one ThemeTable row
 * for each that ties them together. ThemeTableOf picks the row by theme number. The rows hold
 * spans, not copies, into arrays with static storage, so they stay valid for the whole run.
 * Several machines share strips or a paytable, so an edit to one array can change more than one
 * machine. The position of a factor in a paytable is the rule index that the win evaluation
 * returns, so factors can't be reordered on their own.
 */
#include "engine/theme_table.hpp"

namespace kestrune {

namespace {

// Reel strips. A code above 10 is a symbol (its tens) with a nudge flag (its units digit).
constexpr int32_t X5_REEL_0[] = {5, 0, 4, 0, 5, 0, 6, 0, 2, 0, 7, 0, 6, 0, 3, 0, 0, 1, 0, 0, 4, 0};
// Reel 1 has its own strip, while reel 2 reuses reel 0's. Blanks can stand side by side here, so
// symbols aren't at fixed even indexes.
constexpr int32_t X5_REEL_1[] = {0, 0, 1, 0, 6, 0, 0, 0, 5, 0, 0, 6, 0, 2, 0, 7, 0, 0, 3, 0, 4, 0};

constexpr int32_t X2345_REEL_0[] = {5, 0, 6, 0, 7, 0, 9, 0, 8, 0, 4,
                                    0, 9, 0, 8, 0, 7, 0, 9, 0, 8, 0};
// The middle strip has 24 cells and its neighbours have 22, so index checks need each strip's own
// length. Its codes 1 to 4 are the middle wilds, and they stand next to each other without blanks
// between them.
constexpr int32_t X2345_REEL_1[] = {5, 0, 9, 0, 2, 3, 4, 0, 8, 0, 7, 0,
                                    3, 2, 1, 0, 9, 0, 6, 0, 7, 0, 8, 0};
constexpr int32_t X2345_REEL_2[] = {5, 0, 7, 0, 4, 0, 8, 0, 9, 0, 6,
                                    0, 8, 0, 7, 0, 8, 0, 6, 0, 9, 0};

// Symbols at even indexes and blanks at odd ones: 30 cells with 15 symbols, among them a single
// wild 1 at index 0. The triplex4 row uses these strips too.
constexpr int32_t TRIPLE_REEL_0[] = {1, 0, 6, 0, 4, 0, 5, 0, 3, 0, 2, 0, 5, 0, 2,
                                     0, 3, 0, 4, 0, 5, 0, 3, 0, 2, 0, 4, 0, 6, 0};
constexpr int32_t TRIPLE_REEL_1[] = {1, 0, 5, 0, 3, 0, 4, 0, 2, 0, 6, 0, 4, 0, 5,
                                     0, 3, 0, 2, 0, 4, 0, 2, 0, 3, 0, 6, 0, 5, 0};
constexpr int32_t TRIPLE_REEL_2[] = {1, 0, 4, 0, 2, 0, 6, 0, 3, 0, 5, 0, 3, 0, 4,
                                     0, 2, 0, 5, 0, 6, 0, 3, 0, 5, 0, 4, 0, 2, 0};

constexpr int32_t BIGBONUS_REEL_0[] = {1, 0, 4, 0, 2, 0, 7, 0, 6, 0, 3, 0, 5, 0, 4, 0,
                                       7, 0, 6, 0, 3, 0, 5, 0, 4, 0, 2, 0, 6, 0, 5, 0};
constexpr int32_t BIGBONUS_REEL_1[] = {1, 0, 3, 0, 5, 0, 6, 0, 2, 0, 4, 0, 7, 0, 5, 0,
                                       6, 0, 2, 0, 4, 0, 3, 0, 5, 0, 6, 0, 4, 0, 7, 0};
constexpr int32_t BIGBONUS_REEL_2[] = {1, 0, 6, 0, 4, 0, 2, 0, 5, 0, 3, 0, 6, 0, 7, 0,
                                       4, 0, 5, 0, 3, 0, 6, 0, 7, 0, 4, 0, 2, 0, 5, 0};

// Each deluxe reel carries every bar in three forms: 40 never nudges, 41 does so from the top row
// and 42 from the bottom row. All three count as symbol 40 when a line is judged.
constexpr int32_t DELUXE_REEL_0[] = {1, 0,  6, 0,  41, 0,  50, 0,  32, 0, 2, 0,  52, 0, 2,
                                     0, 31, 0, 40, 0,  51, 0,  30, 0,  2, 0, 42, 0,  6, 0};
constexpr int32_t DELUXE_REEL_1[] = {1, 0,  52, 0, 30, 0,  41, 0, 2, 0,  6, 0, 40, 0,  51,
                                     0, 32, 0,  2, 0,  42, 0,  2, 0, 31, 0, 6, 0,  50, 0};
constexpr int32_t DELUXE_REEL_2[] = {1, 0, 41, 0,  2, 0, 6, 0,  30, 0,  51, 0,  40, 0, 32,
                                     0, 2, 0,  52, 0, 6, 0, 31, 0,  50, 0,  42, 0,  2, 0};

// Shared by wildcherry and triple9. The same code 1 is a cherry as well as a wild in the first and
// just a wild in the second.
constexpr int32_t CHERRY_REEL_0[] = {1, 0, 4, 0, 5, 0, 3, 0, 2, 0, 5, 0, 2,
                                     0, 3, 0, 4, 0, 5, 0, 3, 0, 2, 0, 4, 0};
constexpr int32_t CHERRY_REEL_1[] = {1, 0, 5, 0, 3, 0, 4, 0, 2, 0, 4, 0, 5,
                                     0, 3, 0, 2, 0, 4, 0, 2, 0, 3, 0, 5, 0};
constexpr int32_t CHERRY_REEL_2[] = {1, 0, 4, 0, 2, 0, 3, 0, 5, 0, 3, 0, 4,
                                     0, 2, 0, 5, 0, 3, 0, 5, 0, 4, 0, 2, 0};

constexpr int32_t DOUBLE_REEL_0[] = {1, 0, 6, 0, 7, 0, 5, 0, 2, 0, 7, 0, 3, 0, 8,
                                     0, 6, 0, 7, 0, 5, 0, 4, 0, 6, 0, 8, 0, 4, 0};
constexpr int32_t DOUBLE_REEL_1[] = {1, 0, 7, 0, 5, 0, 6, 0, 8, 0, 6, 0, 7, 0, 2,
                                     0, 4, 0, 6, 0, 3, 0, 5, 0, 8, 0, 7, 0, 4, 0};
// This strip has no 2, so the doubling wild can land on reels 0 and 1 only.
constexpr int32_t DOUBLE_REEL_2[] = {1, 0, 6, 0, 5, 0, 7, 0, 8, 0, 5, 0, 6, 0, 4,
                                     0, 7, 0, 8, 0, 5, 0, 7, 0, 6, 0, 4, 0, 3, 0};

// Code 1 occurs once on reel 0, 2 once on reel 1 and 3 once on reel 2, so a single combination of
// stops lines up 1, 2, 3, the top win.
constexpr int32_t RWB_REEL_0[] = {1, 0, 5, 0, 4, 0, 2, 0, 6, 0, 4, 0, 3, 0, 5, 0,
                                  6, 0, 4, 0, 3, 0, 5, 0, 6, 0, 2, 0, 4, 0, 5, 0};
constexpr int32_t RWB_REEL_1[] = {2, 0, 4, 0, 5, 0, 3, 0, 6, 0, 5, 0, 1, 0, 4, 0,
                                  6, 0, 5, 0, 1, 0, 4, 0, 6, 0, 3, 0, 5, 0, 4, 0};
constexpr int32_t RWB_REEL_2[] = {3, 0, 6, 0, 4, 0, 1, 0, 5, 0, 4, 0, 2, 0, 6, 0,
                                  5, 0, 4, 0, 2, 0, 6, 0, 5, 0, 4, 0, 5, 0, 6, 0};

// Bars are written in tens though none carries a nudge digit; that lets the line rules treat them
// with the same bar sets as deluxe.
constexpr int32_t X10_REEL_0[] = {1, 0, 6,  0, 40, 0, 50, 0, 30, 0, 2,  0, 50, 0,
                                  2, 0, 30, 0, 40, 0, 50, 0, 30, 0, 2,  0, 40, 0,
                                  6, 0, 30, 0, 6,  0, 40, 0, 2,  0, 50, 0};
constexpr int32_t X10_REEL_1[] = {1,  0, 50, 0, 30, 0, 40, 0, 2, 0, 6,  0, 40, 0,
                                  50, 0, 30, 0, 2,  0, 40, 0, 2, 0, 30, 0, 6,  0,
                                  50, 0, 2,  0, 40, 0, 50, 0, 6, 0, 30, 0};
constexpr int32_t X10_REEL_2[] = {1,  0, 40, 0, 2,  0, 6, 0, 30, 0, 50, 0, 30, 0,
                                  40, 0, 2,  0, 50, 0, 6, 0, 30, 0, 50, 0, 40, 0,
                                  2,  0, 50, 0, 2,  0, 6, 0, 30, 0, 40, 0};

constexpr int32_t X50_REEL_0[] = {2, 0, 6, 0, 7, 0, 5, 0, 8, 0, 7, 0, 3, 0, 5, 0, 4, 0, 6,
                                  0, 7, 0, 5, 0, 3, 0, 6, 0, 4, 0, 7, 0, 5, 0, 6, 0, 7, 0};
constexpr int32_t X50_REEL_1[] = {2, 0, 7, 0, 5, 0, 6, 0, 8, 0, 6, 0, 4, 0, 7, 0, 3, 0, 5,
                                  0, 6, 0, 7, 0, 3, 0, 5, 0, 4, 0, 6, 0, 7, 0, 5, 0, 6, 0};
// The only strip of this machine with a 1, at index 8. The multiplier rules depend on it being on
// reel 2 alone, and the default stops 0|0|8 point at 2, 2 and this 1.
constexpr int32_t X50_REEL_2[] = {2, 0, 6, 0, 5, 0, 7, 0, 1, 0, 5, 0, 3, 0, 6, 0, 4, 0, 7,
                                  0, 8, 0, 6, 0, 4, 0, 7, 0, 3, 0, 5, 0, 6, 0, 7, 0, 5, 0};

// Only the bars carry nudge digits here: 63 is symbol 60 with flag 3. Codes 1 to 4 are the wild
// and the sevens.
constexpr int32_t AMERICAN_REEL_0[] = {1, 0,  3, 0,  51, 0, 2, 0,  60, 0, 4,
                                       0, 63, 0, 50, 0,  3, 0, 72, 0,  4, 0};
constexpr int32_t AMERICAN_REEL_1[] = {1, 0, 4, 0,  71, 0, 50, 0,  2, 0, 62,
                                       0, 4, 0, 70, 0,  3, 0,  53, 0, 2, 0};
constexpr int32_t AMERICAN_REEL_2[] = {1, 0, 60, 0,  4, 0,  73, 0, 3, 0,  50,
                                       0, 2, 0,  61, 0, 52, 0,  3, 0, 70, 0};

// Paytables: payout factors per bet, indexed by the win rules.
constexpr float X5_PAYOUT[] = {400, 12, 10, 8, 6, 5, 4, 2, 2, 1, 1, 0.4f};
constexpr float X2345_PAYOUT[] = {300,  200,  150, 100, 5,    4,    3,    2.5f, 2,   2,
                                  1.6f, 1.2f, 1,   1,   0.5f, 0.5f, 0.4f, 0.3f, 0.2f};
// Nine factors for rules 0 to 8 of ClassicLine, shared by triple, deluxe and triplex4.
constexpr float TRIPLE_PAYOUT[] = {1000, 80, 40, 25, 10, 10, 5, 5, 2};
// One entry shorter than X5_PAYOUT, because bigbonus lacks the two-wild rule that x5 has at index
// 5.
constexpr float BIGBONUS_PAYOUT[] = {3000, 60, 50, 40, 30, 20, 10, 10, 5, 5, 2};
constexpr float CHERRY_PAYOUT[] = {1000, 80, 60, 40, 20, 10, 5, 5, 2};
constexpr float DOUBLE_PAYOUT[] = {1000, 800, 80, 60, 40, 30, 20, 10, 10, 5, 5, 2};
// Entry 1 is 1199, not 1200.
constexpr float RWB_PAYOUT[] = {2400, 1199, 200, 150, 80, 50, 40, 25, 20, 10, 5, 2, 2, 2, 1};
constexpr float X10_PAYOUT[] = {5000, 50, 30, 20, 10, 10, 5, 5, 2};
constexpr float X50_PAYOUT[] = {4000, 80, 60, 50, 40, 30, 20, 10, 10, 5, 5, 2, 1};
constexpr float X100_PAYOUT[] = {5000, 50, 30, 25, 20, 20, 15, 10, 8, 5, 4, 2, 1};
constexpr float TRIPLE9_PAYOUT[] = {200, 10, 4, 2, 1, 1, 0.5f};
// Factors don't simply fall with the index: entry 15, for two wilds, pays 5 where entries 12 to 14
// pay 2.
constexpr float AMERICAN_PAYOUT[] = {2000, 400, 200, 150, 100, 50, 50, 40, 25,
                                     20,   10,  5,   2,   2,   2,  5,  2,  1};

// Row n - 1 belongs to theme n, so the order must match the enum. After the strips and the
// paytable come paylines, multiple, machines, lucky_base, lucky_bonus and the default stops. In
// the x5 row 17|2|17 points at a 1 on each strip.
const std::array<ThemeTable, THEME_COUNT> THEME_TABLES = {{
    {{X5_REEL_0, X5_REEL_1, X5_REEL_0}, X5_PAYOUT, 5, 5, 1, 30, 30, "17|2|17"},
    {{X2345_REEL_0, X2345_REEL_1, X2345_REEL_2}, X2345_PAYOUT, 9, 3, 1, 10, 20, "10|13|4"},
    {{TRIPLE_REEL_0, TRIPLE_REEL_1, TRIPLE_REEL_2}, TRIPLE_PAYOUT, 1, 3, 1, 40, 25, "0|0|0"},
    {{BIGBONUS_REEL_0, BIGBONUS_REEL_1, BIGBONUS_REEL_2}, BIGBONUS_PAYOUT, 1, 3, 1, 5, 50, "0|0|0"},
    {{DELUXE_REEL_0, DELUXE_REEL_1, DELUXE_REEL_2}, TRIPLE_PAYOUT, 1, 2, 1, 30, 30, "0|0|0"},
    {{CHERRY_REEL_0, CHERRY_REEL_1, CHERRY_REEL_2}, CHERRY_PAYOUT, 1, 2, 1, 30, 30, "0|0|0"},
    {{DOUBLE_REEL_0, DOUBLE_REEL_1, DOUBLE_REEL_2}, DOUBLE_PAYOUT, 1, 3, 1, 35, 30, "8|14|0"},
    {{RWB_REEL_0, RWB_REEL_1, RWB_REEL_2}, RWB_PAYOUT, 1, 2, 1, 20, 30, "0|0|0"},
    {{X10_REEL_0, X10_REEL_1, X10_REEL_2}, X10_PAYOUT, 1, 10, 1, 30, 30, "0|0|0"},
    {{X50_REEL_0, X50_REEL_1, X50_REEL_2}, X50_PAYOUT, 1, 50, 1, 35, 35, "0|0|8"},
    {{X50_REEL_0, X50_REEL_1, X50_REEL_2}, X100_PAYOUT, 1, 100, 1, 30, 30, "0|0|8"},
    {{CHERRY_REEL_0, CHERRY_REEL_1, CHERRY_REEL_2}, TRIPLE9_PAYOUT, 9, 3, 1, 35, 30, "0|0|0"},
    {{TRIPLE_REEL_0, TRIPLE_REEL_1, TRIPLE_REEL_2},
     TRIPLE_PAYOUT,
     1,
     3,
     4,
     35,
     30,
     "2|10|6?10|8|4?10|8|4?2|10|6"},
    {{AMERICAN_REEL_0, AMERICAN_REEL_1, AMERICAN_REEL_2},
     AMERICAN_PAYOUT,
     1,
     3,
     1,
     30,
     50,
     "0|0|0"},
}};

}  // namespace

const ThemeTable& ThemeTableOf(Theme theme) {
    // There is no range check, unlike in ThemeName; a caller that may hold Theme{} has to rule it
    // out first.
    return THEME_TABLES[static_cast<size_t>(static_cast<int32_t>(theme) - 1)];
}

}  // namespace kestrune
