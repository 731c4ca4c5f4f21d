/*
 * Decides what each payline of a machine wins. EvaluateLine reads three symbols, hands them to the
 * rule function of the current theme and prices the result; GetWin does this for each line in play
 * and stores amounts, marks and kinds in the SpinState. A rule function tests its combinations in
 * a fixed order and returns at the first match, so the order is part of the rules. The index it
 * returns selects the paytable factor, which need not follow the order of testing. The reel window
 * must be filled before either entry point is called.
 */
#include "engine/win_evaluation.hpp"

#include <algorithm>
#include <initializer_list>

#include "engine/reel_window.hpp"
#include "engine/symbol_code.hpp"

namespace kestrune {

namespace {

// Symbols as bits of a small mask: 0 to 9 as themselves, the bars 30 to 70 as 13 to 17.
constexpr uint32_t Bit(int32_t symbol) {
    // 7 goes to bit 7 and 50 to bit 15. A blank has a bit of its own, bit 0, so it matches only a
    // set that lists 0.
    const int32_t slot = symbol < 10 ? symbol : 10 + symbol / 10;
    // Shifting by a negative count or by 32 and more is undefined, so a symbol outside the range
    // gets an empty mask and matches no set.
    return slot >= 0 && slot < 32 ? 1u << slot : 0u;
}

constexpr uint32_t Set(std::initializer_list<int32_t> symbols) {
    uint32_t mask = 0;
    for (int32_t s : symbols)
        mask |= Bit(s);
    return mask;
}

using Symbols = std::array<int32_t, 3>;
constexpr std::array<int32_t, 3> ALL = {1, 1, 1};

// The three symbols of one payline, nudge digits removed, with the tests the rules are written in.
// Is compares exact symbols by reel; the others ask whether a reel's symbol belongs to a bit set.
struct Line {
    Symbols symbol;

    bool Is(int32_t a, int32_t b, int32_t c) const {
        return symbol[0] == a && symbol[1] == b && symbol[2] == c;
    }
    bool In(size_t reel, uint32_t set) const { return (Bit(symbol[reel]) & set) != 0; }
    bool AllOf(uint32_t set) const { return In(0, set) && In(1, set) && In(2, set); }
    bool Reels(uint32_t set0, uint32_t set1, uint32_t set2) const {
        return In(0, set0) && In(1, set1) && In(2, set2);
    }
    int32_t Count(uint32_t set) const {
        return static_cast<int32_t>(In(0, set)) + In(1, set) + In(2, set);
    }
    // 1 marks a reel that takes part in the win and -1 one that doesn't.
    std::array<int32_t, 3> Marks(uint32_t set) const {
        return {In(0, set) ? 1 : -1, In(1, set) ? 1 : -1, In(2, set) ? 1 : -1};
    }
};

// Product of the factors of a single-kind wild across the line.
int32_t WildProduct(const Line& line, int32_t wild, int32_t factor) {
    int32_t product = 1;
    for (int32_t s : line.symbol) {
        if (s == wild) product *= factor;
    }
    return product;
}

// Payout and amount are not settled here; EvaluateLine sets them from the index once a rule has
// matched.
LineWin Win(Types kind, int32_t index, int32_t multiplier, std::array<int32_t, 3> marks) {
    return {kind, index, multiplier, 0, marks};
}

// The three bars of a classic machine: 3, 4, 5, or 30, 40, 50 where the strips nudge.
struct Bars {
    // Bit sets, not symbols, so that they can be joined with the wild.
    uint32_t bar1, bar2, bar3;
};
constexpr Bars PLAIN_BARS = {Set({3}), Set({4}), Set({5})};
constexpr Bars TENS_BARS = {Set({30}), Set({40}), Set({50})};

// Wild 1 with the theme's factor; seven 2; three bars; cherry 6.
LineWin ClassicLine(const Line& line, Types top, const Bars& bars, int32_t factor) {
    constexpr uint32_t W = Set({1});
    constexpr uint32_t CHERRY = Set({6});
    const int32_t wilds = WildProduct(line, 1, factor);
    // Has to come first, since the AllOf tests below accept wilds and would take 1, 1, 1 as three
    // sevens. It pays entry 0 without the wild factor.
    if (line.Is(1, 1, 1)) return Win(top, 0, 1, ALL);
    if (line.AllOf(Set({2}) | W)) return Win(Types::triple_seven_red, 1, wilds, ALL);
    if (line.AllOf(bars.bar1 | W)) return Win(Types::awesome, 2, wilds, ALL);
    if (line.AllOf(bars.bar2 | W)) return Win(Types::awesome, 3, wilds, ALL);
    if (line.AllOf(bars.bar3 | W)) return Win(Types::awesome, 4, wilds, ALL);
    if (line.AllOf(CHERRY | W)) return Win(Types::trivial, 5, wilds, ALL);
    // Mixed bars; three equal bars have already returned with their better entry.
    if (line.AllOf(bars.bar1 | bars.bar2 | bars.bar3 | W)) {
        return Win(Types::trivial, 6, wilds, ALL);
    }
    const int32_t cherries = line.Count(CHERRY);
    // The multiplier can be a plain 1: two cherries with a wild have matched rule 5 above.
    if (cherries == 2) return Win(Types::trivial, 7, 1, line.Marks(CHERRY));
    // A wild beside a single cherry multiplies it and is marked too. On triple, 6, 1, 0 pays 2
    // times 3 with marks 1, 1, -1.
    if (cherries == 1) return Win(Types::trivial, 8, wilds, line.Marks(CHERRY | W));
    return {};
}

LineWin Triple9Line(const Line& line, int32_t factor) {
    constexpr uint32_t W = Set({1});
    const int32_t wilds = WildProduct(line, 1, factor);
    if (line.Is(1, 1, 1)) return Win(Types::super_triple_diamond, 0, 1, ALL);
    if (line.AllOf(Set({2}) | W)) return Win(Types::triple_seven_red, 1, wilds, ALL);
    if (line.AllOf(Set({3}) | W)) return Win(Types::awesome, 2, wilds, ALL);
    if (line.AllOf(Set({4}) | W)) return Win(Types::awesome, 3, wilds, ALL);
    if (line.AllOf(Set({5}) | W)) return Win(Types::awesome, 4, wilds, ALL);
    if (line.AllOf(Set({3, 4, 5}) | W)) return Win(Types::trivial, 6, wilds, ALL);
    // Reached only if the third symbol completes no set, as in 1, 0, 1. Index 5 is tested after
    // index 6, but a line with two wilds and a bar has already paid as three of that bar.
    if (line.Count(W) == 2) return Win(Types::trivial, 5, 1, line.Marks(W));
    return {};
}

// x5 and bigbonus share their rules; x5 has a two-wild rule and pays its top line by payline.
LineWin X5Line(const Line& line, bool is_x5, int32_t payline, int32_t factor) {
    constexpr uint32_t W = Set({1});
    constexpr uint32_t CHERRY = Set({7});
    const int32_t wilds = WildProduct(line, 1, factor);
    const int32_t shift = is_x5 ? 1 : 0;  // bigbonus has no two-wild rule, so later indexes slide
    if (line.Is(1, 1, 1)) {
        return is_x5 ? Win(Types::superx5, 0, payline + 1, ALL)
                     : Win(Types::super_triple_bonus, 0, 1, ALL);
    }
    if (line.AllOf(Set({2}) | W)) return Win(Types::triple_seven_red, 1, wilds, ALL);
    if (line.AllOf(Set({3}) | W)) return Win(Types::triple_seven_any, 2, wilds, ALL);
    if (line.AllOf(Set({2, 3}) | W)) return Win(Types::triple_seven_any, 3, wilds, ALL);
    if (line.AllOf(Set({4}) | W)) return Win(Types::awesome, 4, wilds, ALL);
    // Its place matters: 1, 1, 4 has already paid as three 4s with both wilds multiplying, while
    // 1, 1, 5 stops here and pays entry 5 once.
    if (is_x5 && line.Count(W) == 2) return Win(Types::trivial, 5, 1, line.Marks(W));
    if (line.AllOf(Set({5}) | W)) return Win(Types::awesome, 5 + shift, wilds, ALL);
    if (line.AllOf(Set({6}) | W)) return Win(Types::awesome, 6 + shift, wilds, ALL);
    if (line.AllOf(CHERRY | W)) {
        // From here on the shift keeps one body for two paytables: three 7s use entry 8 on x5 and
        // entry 7 on bigbonus.
        return Win(is_x5 ? Types::awesome : Types::trivial, 7 + shift, wilds, ALL);
    }
    if (line.AllOf(Set({3, 4, 5, 6}) | W)) return Win(Types::trivial, 8 + shift, wilds, ALL);
    const int32_t cherries = line.Count(CHERRY);
    if (cherries == 2) return Win(Types::trivial, 9 + shift, 1, line.Marks(CHERRY));
    if (cherries == 1) return Win(Types::trivial, 10 + shift, wilds, line.Marks(CHERRY | W));
    return {};
}

// Two wilds: 1 with the theme's factor and 2 doubling.
LineWin TripleDoubleLine(const Line& line, int32_t factor) {
    constexpr uint32_t W = Set({1, 2});
    constexpr uint32_t CHERRY = Set({8});
    // The two kinds multiply together, so 3, 1, 2 with a factor of 3 gives 6.
    const int32_t wilds = WildProduct(line, 1, factor) * WildProduct(line, 2, 2);
    if (line.Is(1, 1, 1)) return Win(Types::super_triple_diamond, 0, 1, ALL);
    // A mix of both wilds, such as 2, 2, 1. Three 1s have already returned, and the multiplier is
    // 1 because entry 1 pays for the wilds themselves.
    if (line.AllOf(W)) return Win(Types::triple_double, 1, 1, ALL);
    if (line.AllOf(Set({3}) | W)) return Win(Types::triple_seven_red, 2, wilds, ALL);
    if (line.AllOf(Set({4}) | W)) return Win(Types::triple_seven_any, 3, wilds, ALL);
    if (line.AllOf(Set({3, 4}) | W)) return Win(Types::triple_seven_any, 4, wilds, ALL);
    if (line.AllOf(Set({5}) | W)) return Win(Types::awesome, 5, wilds, ALL);
    if (line.AllOf(Set({6}) | W)) return Win(Types::awesome, 6, wilds, ALL);
    if (line.AllOf(Set({7}) | W)) return Win(Types::awesome, 7, wilds, ALL);
    if (line.AllOf(CHERRY | W)) return Win(Types::trivial, 8, wilds, ALL);
    if (line.AllOf(Set({5, 6, 7}) | W)) return Win(Types::trivial, 9, wilds, ALL);
    const int32_t cherries = line.Count(CHERRY);
    if (cherries == 2) return Win(Types::trivial, 10, 1, line.Marks(CHERRY));
    // The doubling wild multiplies the single cherry but is not marked.
    if (cherries == 1) return Win(Types::trivial, 11, wilds, line.Marks(CHERRY | Set({1})));
    return {};
}

// The wild cherry 1 is a wild on the centre row and a cherry anywhere in the window.
LineWin WildCherryLine(const Line& line, const SpinState& state, int32_t machine, int32_t factor) {
    constexpr uint32_t W = Set({1});
    const int32_t wilds = WildProduct(line, 1, factor);
    // Holds a row number for each reel, or -1 where the reel shows no cherry. These become the
    // marks of the cherry wins, which can therefore be 0 or 2 as well as 1.
    std::array<int32_t, 3> lowest = {-1, -1, -1};
    int32_t reels_with_cherry = 0;
    for (size_t r = 0; r < 3; ++r) {
        const auto& window = state.reel_item[static_cast<size_t>(machine)][r];
        for (int32_t row = 0; row < 3; ++row) {
            // Compares the code in the window directly, which works because 1 has no nudge digit.
            // The break counts a reel once and keeps its lowest row number.
            if (window[static_cast<size_t>(row)] == 1) {
                lowest[r] = row;
                ++reels_with_cherry;
                break;
            }
        }
    }
    if (line.Is(1, 1, 1)) return Win(Types::triple_cherry, 0, 1, ALL);
    // The count covers the whole window and not this payline, so it would be paid again on each
    // further line; wildcherry is set up with one payline.
    if (reels_with_cherry == 3) return Win(Types::triple_cherry, 1, 1, lowest);
    if (line.AllOf(Set({2}) | W)) return Win(Types::triple_seven_red, 2, wilds, ALL);
    if (line.AllOf(Set({3}) | W)) return Win(Types::awesome, 3, wilds, ALL);
    if (line.AllOf(Set({4}) | W)) return Win(Types::awesome, 4, wilds, ALL);
    if (line.AllOf(Set({5}) | W)) return Win(Types::awesome, 5, wilds, ALL);
    if (line.AllOf(Set({3, 4, 5}) | W)) return Win(Types::trivial, 6, wilds, ALL);
    // Tested after the line rules, so a cherry that completes a line as a wild is paid as that
    // line. Otherwise it counts as a cherry and doesn't multiply.
    if (reels_with_cherry == 2) return Win(Types::trivial, 7, 1, lowest);
    if (reels_with_cherry == 1) return Win(Types::trivial, 8, 1, lowest);
    return {};
}

// No wilds: sevens 1 red, 2 white, 3 blue; bars 4 blue, 5 white, 6 red.
LineWin RwbLine(const Line& line) {
    // Order by reel matters: 1, 2, 3 is the top win, but 3, 2, 1 falls through to the any-seven
    // rule at index 4.
    if (line.Is(1, 2, 3)) return Win(Types::triple_seven_rwb, 0, 1, ALL);
    if (line.Is(1, 1, 1)) return Win(Types::triple_seven_red, 1, 1, ALL);
    if (line.Is(2, 2, 2)) return Win(Types::triple_seven_white, 2, 1, ALL);
    if (line.Is(3, 3, 3)) return Win(Types::triple_seven_blue, 3, 1, ALL);
    if (line.AllOf(Set({1, 2, 3}))) return Win(Types::triple_seven_any, 4, 1, ALL);
    if (line.Is(6, 5, 4)) return Win(Types::red_white_blue, 5, 1, ALL);
    if (line.Is(4, 4, 4)) return Win(Types::awesome, 6, 1, ALL);
    if (line.Is(5, 5, 5)) return Win(Types::awesome, 7, 1, ALL);
    // Red, white and blue from left to right with sevens and bars mixed, for example 1, 5, 3. The
    // pure forms 1, 2, 3 and 6, 5, 4 have returned with better entries.
    if (line.Reels(Set({1, 6}), Set({2, 5}), Set({3, 4}))) {
        return Win(Types::red_white_blue, 8, 1, ALL);
    }
    if (line.Is(6, 6, 6)) return Win(Types::awesome, 9, 1, ALL);
    if (line.AllOf(Set({4, 5, 6}))) return Win(Types::trivial, 10, 1, ALL);
    // One colour in a mix of sevens and bars, such as 1, 6, 1; the two rules after it do the same
    // for white and blue.
    if (line.AllOf(Set({1, 6}))) return Win(Types::trivial, 11, 1, ALL);
    if (line.AllOf(Set({2, 5}))) return Win(Types::trivial, 12, 1, ALL);
    if (line.AllOf(Set({3, 4}))) return Win(Types::trivial, 13, 1, ALL);
    // Three blanks are a paying line here, with entry 14.
    if (line.Is(0, 0, 0)) return Win(Types::trivial, 14, 1, ALL);
    return {};
}

// Wild 1 without a factor; sevens 2 red, 3 white, 4 blue; bars 50 blue, 60 white, 70 red.
LineWin AmericanLine(const Line& line) {
    constexpr uint32_t W = Set({1});
    if (line.Is(1, 1, 1)) return Win(Types::triple_wild, 0, 1, ALL);
    // A wild fits any reel, and this is tested before the single colours: 2, 1, 1 pays entry 1
    // here, while 1, 1, 2 goes on to entry 2.
    if (line.Reels(Set({2}) | W, Set({3}) | W, Set({4}) | W)) {
        return Win(Types::triple_seven_rwb, 1, 1, ALL);
    }
    if (line.AllOf(Set({2}) | W)) return Win(Types::triple_seven_red, 2, 1, ALL);
    if (line.AllOf(Set({3}) | W)) return Win(Types::triple_seven_white, 3, 1, ALL);
    if (line.AllOf(Set({4}) | W)) return Win(Types::triple_seven_blue, 4, 1, ALL);
    if (line.AllOf(Set({2, 3, 4}) | W)) return Win(Types::triple_seven_any, 5, 1, ALL);
    if (line.Reels(Set({70}) | W, Set({60}) | W, Set({50}) | W)) {
        return Win(Types::red_white_blue, 6, 1, ALL);
    }
    if (line.AllOf(Set({50}) | W)) return Win(Types::awesome, 7, 1, ALL);
    if (line.AllOf(Set({60}) | W)) return Win(Types::awesome, 8, 1, ALL);
    // Colours by reel with sevens and bars mixed, for example 2, 60, 4.
    if (line.Reels(Set({2, 70}) | W, Set({3, 60}) | W, Set({4, 50}) | W)) {
        return Win(Types::red_white_blue, 9, 1, ALL);
    }
    if (line.AllOf(Set({70}) | W)) return Win(Types::awesome, 10, 1, ALL);
    if (line.AllOf(Set({50, 60, 70}) | W)) return Win(Types::trivial, 11, 1, ALL);
    if (line.AllOf(Set({2, 70}) | W)) return Win(Types::trivial, 12, 1, ALL);
    if (line.AllOf(Set({3, 60}) | W)) return Win(Types::trivial, 13, 1, ALL);
    if (line.AllOf(Set({4, 50}) | W)) return Win(Types::trivial, 14, 1, ALL);
    const int32_t wilds = line.Count(W);
    // Two wilds arrive here only with a symbol that fits no set, in practice a blank, since each
    // seven and bar would have completed a line above.
    if (wilds == 2) return Win(Types::trivial, 15, 1, line.Marks(W));
    if (wilds == 1) return Win(Types::trivial, 16, 1, line.Marks(W));
    if (line.Is(0, 0, 0)) return Win(Types::trivial, 17, 1, ALL);
    return {};
}

// 2 is a plain wild that also counts as a cherry; 1 stands on reel 2 and multiplies.
LineWin X50Line(const Line& line, bool is_x50, int32_t factor) {
    constexpr uint32_t W = Set({2});
    constexpr uint32_t M = Set({1});
    // Looks at reel 2 only and applies to whichever rule matches below, cherry wins included.
    const int32_t times = line.symbol[2] == 1 ? factor : 1;
    const auto three = [&](uint32_t set) { return line.Reels(set | W, set | W, set | W | M); };
    if (line.Is(2, 2, 1)) {
        return Win(is_x50 ? Types::superx50 : Types::superx100, 0, 1, ALL);
    }
    if (line.Is(2, 2, 2)) return Win(Types::triple_wild, 1, 1, ALL);
    if (three(Set({3}))) return Win(Types::triple_seven_red, 2, times, ALL);
    if (three(Set({4}))) return Win(Types::triple_seven_any, 3, times, ALL);
    if (three(Set({3, 4}))) return Win(Types::triple_seven_any, 4, times, ALL);
    if (three(Set({5}))) return Win(Types::awesome, 5, times, ALL);
    if (three(Set({6}))) return Win(Types::awesome, 6, times, ALL);
    if (three(Set({7}))) return Win(Types::awesome, 7, times, ALL);
    // On x100 the multiplier doesn't stand in for a cherry: 2, 8, 1 isn't three cherries there but
    // drops to the two-cherry rule, still multiplied. On x50 it pays as three.
    if (is_x50 ? three(Set({8})) : line.AllOf(Set({8}) | W)) {
        return Win(Types::trivial, 8, times, ALL);
    }
    if (three(Set({5, 6, 7}))) return Win(Types::trivial, 9, times, ALL);
    constexpr uint32_t ANY_BAR_OR_SEVEN = Set({3, 4, 5, 6, 7});
    // The wild 2 is left out of this set, so 3, 5, 1 wins here but 2, 3, 5 goes on and pays as one
    // cherry. No line that matches has a cherry, so testing index 12 before 10 and 11 takes
    // nothing from them.
    if (line.Reels(ANY_BAR_OR_SEVEN, ANY_BAR_OR_SEVEN, ANY_BAR_OR_SEVEN | M)) {
        return Win(Types::trivial, 12, times, ALL);
    }
    constexpr uint32_t CHERRY = Set({8}) | W;
    const int32_t cherries = line.Count(CHERRY);
    // Three cherries can't get this far, because the rule for index 8 has taken them in both
    // themes.
    if (cherries == 2) return Win(Types::trivial, 10, times, line.Marks(CHERRY));
    if (cherries == 1) return Win(Types::trivial, 11, times, line.Marks(CHERRY));
    return {};
}

// Wild 4 doubles on reels 0 and 2; on reel 1 the codes 1, 2, 3, 4 are wilds of 5, 4, 3, 2.
LineWin X2345Line(const Line& line) {
    constexpr uint32_t OUTER_W = Set({4});
    constexpr uint32_t MIDDLE_W = Set({1, 2, 3, 4});
    constexpr uint32_t LOW_MIDDLE = Set({1, 2, 3});
    int32_t wilds = 1;
    if (line.symbol[0] == 4) wilds *= 2;
    if (line.In(1, MIDDLE_W)) wilds *= 6 - line.symbol[1];
    if (line.symbol[2] == 4) wilds *= 2;
    // The wild sets differ by reel, so 1, 2 and 3 substitute only in the middle.
    const auto all = [&](uint32_t set) {
        return line.Reels(set | OUTER_W, set | MIDDLE_W, set | OUTER_W);
    };
    const int32_t middle = line.symbol[1];
    if (line.Reels(OUTER_W, MIDDLE_W, OUTER_W)) {
        constexpr std::array<Types, 4> TOP = {Types::superx5, Types::superx2, Types::superx3,
                                              Types::superx4};
        // The test above guarantees that middle is 1 to 4, which keeps both the array index and
        // the rule index within 0 to 3. The wild product isn't applied.
        return Win(TOP[static_cast<size_t>(middle - 1)], middle - 1, 1, ALL);
    }
    if (all(Set({5}))) return Win(Types::triple_seven_red, 4, wilds, ALL);
    if (all(Set({6}))) return Win(Types::triple_seven_any, 5, wilds, ALL);
    if (all(Set({7}))) return Win(Types::awesome, 6, wilds, ALL);
    if (all(Set({5, 6}))) return Win(Types::triple_seven_any, 7, wilds, ALL);
    if (all(Set({8}))) return Win(Types::awesome, 9, wilds, ALL);
    if (all(Set({9}))) return Win(Types::awesome, 12, wilds, ALL);
    if (all(Set({6, 7, 8, 9}))) return Win(Types::trivial, 15, wilds, ALL);
    const bool outer_four = line.symbol[0] == 4 || line.symbol[2] == 4;
    // An outer 4 beside a middle 1, 2 or 3 that completed no set: 4, 1, 0 uses entry 8. A middle 4
    // is left to the count of fours below.
    if (outer_four && line.In(1, LOW_MIDDLE)) {
        constexpr std::array<int32_t, 3> INDEX = {8, 10, 11};
        return Win(Types::trivial, INDEX[static_cast<size_t>(middle - 1)], 1,
                   {line.symbol[0] == 4 ? 1 : -1, 1, line.symbol[2] == 4 ? 1 : -1});
    }
    // Counts a 4 on the middle reel too, so both 4, 0, 4 and 4, 4, 0 reach the rule for two.
    const int32_t fours = line.Count(OUTER_W);
    if (fours == 2) return Win(Types::trivial, 13, 1, line.Marks(OUTER_W));
    // The middle wild on its own, after the pairs have been tried: 0, 2, 0 uses entry 16 and marks
    // only the centre reel.
    if (line.In(1, LOW_MIDDLE)) {
        constexpr std::array<int32_t, 3> INDEX = {14, 16, 17};
        return Win(Types::trivial, INDEX[static_cast<size_t>(middle - 1)], 1, {-1, 1, -1});
    }
    if (fours == 1) return Win(Types::trivial, 18, 1, line.Marks(OUTER_W));
    return {};
}

}  // namespace

LineWin EvaluateLine(const MachineTables& tables, const SpinState& state, int32_t machine,
                     int32_t payline, int32_t bet) {
    Line line{};
    const auto& rows = tables.paylines[static_cast<size_t>(payline)];
    for (int32_t r = 0; r < 3; ++r) {
        // SymbolOf drops the nudge digit, so 41 and 42 both reach the rules as 40.
        line.symbol[static_cast<size_t>(r)] =
            SymbolOf(CodeAfterNudge(state, machine, r, rows[static_cast<size_t>(r)]));
    }

    const int32_t factor = tables.MULTIPLE;
    LineWin win;
    // Negative means no override. A theme number outside the cases leaves win as constructed, so
    // it earns nothing.
    float payout_override = -1;
    switch (tables._theme) {
        case Theme::triple:
        case Theme::triplex4:
            win = ClassicLine(line, Types::super_triple_diamond, PLAIN_BARS, factor);
            break;
        case Theme::deluxe:
            win = ClassicLine(line, Types::super_double, TENS_BARS, factor);
            break;
        case Theme::x10:
            win = ClassicLine(line, Types::superx10, TENS_BARS, factor);
            break;
        case Theme::triple9:
            win = Triple9Line(line, factor);
            // The last payline's three wilds pay a fixed 500.
            if (win.index == 0 && payline == tables.PAYLINES - 1) payout_override = 500;
            break;
        case Theme::x5:
            win = X5Line(line, true, payline, factor);
            break;
        case Theme::bigbonus:
            win = X5Line(line, false, payline, factor);
            break;
        case Theme::tripledouble:
            win = TripleDoubleLine(line, factor);
            break;
        case Theme::wildcherry:
            win = WildCherryLine(line, state, machine, factor);
            break;
        case Theme::rwb:
            win = RwbLine(line);
            break;
        case Theme::american:
            win = AmericanLine(line);
            break;
        case Theme::x50:
            win = X50Line(line, true, factor);
            break;
        case Theme::x100:
            win = X50Line(line, false, factor);
            break;
        case Theme::x2345:
            win = X2345Line(line);
            break;
    }
    // A line that matched no rule must come back with a negative index, or it would be priced as
    // rule 0.
    if (win.index >= 0) {
        const auto k = static_cast<size_t>(win.index);
        // An index beyond the paytable pays 0 instead of reading past its end.
        const float payout = payout_override >= 0
                                 ? payout_override
                                 : (k < tables.PAYOUT.size() ? tables.PAYOUT[k] : 0);
        win.payout = payout;
        win.amount = LineAmount(payout, bet, win.multiplier);
    }
    return win;
}

void GetWin(const MachineTables& tables, SpinState& state, int32_t machine, int32_t bet) {
    const auto m = static_cast<size_t>(machine);
    // Clears this machine's results for every payline, so lines that aren't played now don't keep
    // an amount, kind or marks from an earlier spin. Other machines are left alone.
    state.win_machine[m] = 0;
    for (auto& kind : state.win_type[m])
        kind = Types::none;
    for (auto& marks : state.win_position[m])
        marks = {-1, -1, -1};
    state.win_line[m].fill(0);
    // The cap keeps l inside the per-line results written below, whatever _payline holds.
    const int32_t lines = std::min(tables._payline, MAX_PAYLINES);
    for (int32_t l = 0; l < lines; ++l) {
        const LineWin win = EvaluateLine(tables, state, machine, l, bet);
        const auto i = static_cast<size_t>(l);
        state.win_machine[m] += win.amount;
        state.win_line[m][i] = win.amount;
        state.win_position[m][i] = win.marks;
        state.win_type[m][i] = win.kind;
        // Keeps the best kind seen so far across lines and machines. It isn't reset here, so it
        // must be set back, for instance to none, before the first machine of a new spin.
        if (win.kind < state.win_type_name) state.win_type_name = win.kind;
    }
}

}  // namespace kestrune
