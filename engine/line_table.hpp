#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/theme.hpp"
#include "engine/types.hpp"

namespace kestrune {

struct MachineTables;

// What one stop of a reel shows, worked out once when the theme is loaded: the window GetItem
// fills, its nudge, and this reel's part of each payline's place in the line tables (the sum of
// the three reels' parts of a payline is the place of its entry in a variant).
struct alignas(64) ReelStop {
    std::array<int32_t, 3> window{};  // codes of rows 0 (bottom), 1 (centre), 2 (top)
    int32_t adjust = 0;
    std::array<int32_t, 9> key{};  // by payline
    int32_t place = 0;   // this reel's part of the stop's place in `LineTables::winning_lines`
    int32_t centre = 0;  // the code in the centre row once the nudge is played
};

// What a payline pays for one combination of what its reels show: the rule chain's answer with
// the bet left out, so the amount is LineAmount(payout, bet, multiplier) for any bet (the
// multiplier kept in single precision, as the amount is worked out).
struct LineEntry {
    float payout = 0;
    float multiplier = 1;
    Types kind = Types::none;
    std::array<int32_t, 3> marks = {-1, -1, -1};

    bool operator==(const LineEntry&) const = default;
};

// A theme's line wins read from tables instead of its rule chain. A line's key combines, per
// reel, the symbol in the payline's row once the nudge is played; wildcherry's key also holds
// the lowest row of each window that shows its cherry, which counts anywhere in the window.
// There is one table per payline whose pays differ (x5 multiplies its top line by the payline
// number, triple9 pays its last payline's top line apart) and one set of them per wild
// multiplier the theme can have during a spin (bigbonus: each wheel value).
//
// The strips, the paytable and the payline rows are constants of a loaded theme; whoever changes
// them after LoadTheme builds the tables again (MULTIPLE may change: a multiplier without a
// table of its own is paid by the rule chain).
struct LineTables {
    Theme theme = static_cast<Theme>(0);  // 0: the tables serve no theme
    int32_t paylines = 0;                 // PAYLINES when built
    int32_t evaluated = 0;                // _payline when built
    std::array<std::vector<ReelStop>, 3> stops;
    std::array<uint32_t, 3> stop_count{};  // the sizes of `stops`, kept at hand for the checks
    std::array<std::vector<int32_t>, 3> symbols;  // per reel, what a payline can read there
    std::array<int32_t, 3> stride{};
    bool window_cherry = false;  // the cherry row is part of the key (wildcherry)
    // The MULTIPLE each variant was built for, in order: the theme's own and the wheel's values.
    static constexpr size_t MAX_VARIANTS = 8;
    std::array<int32_t, MAX_VARIANTS> multiples{};
    int32_t variants = 0;
    std::array<int32_t, 9> line_offset{};  // where each payline's table starts in a variant
    int32_t combinations = 0;              // keys of one payline's table
    int32_t variant_size = 0;              // entries of one variant
    std::vector<LineEntry> entries;
    // With many paylines, per place of three stops (the sum of their `place`) the paylines that
    // can win there in some variant, a bit each: a spin pays those and leaves the others' rows
    // empty (most stops of a nine-line machine pay on no line or one). On five lines, half the
    // spins winning, reading every line measured faster than stepping through the bits.
    static constexpr int32_t WINNING_LINES_FROM = 6;
    std::vector<uint16_t> winning_lines;

    // The paylines that can win on the stops a, b and c: every evaluated one where
    // `winning_lines` was not built.
    uint32_t WinningLines(const ReelStop& a, const ReelStop& b, const ReelStop& c) const {
        const auto place = static_cast<size_t>(a.place + b.place + c.place);
        if (place < winning_lines.size()) return winning_lines[place];
        return (1u << static_cast<uint32_t>(std::clamp(evaluated, 0, 9))) - 1;
    }

    // The first entry of the variant built for `multiple`, or nullptr.
    const LineEntry* Variant(int32_t multiple) const {
        for (int32_t v = 0; v < variants; ++v) {
            if (multiples[static_cast<size_t>(v)] == multiple) {
                return entries.data() + static_cast<size_t>(variant_size) * static_cast<size_t>(v);
            }
        }
        return nullptr;
    }

    // Reel r's part of a line key: `code` stands in the payline's row once the nudge is played,
    // `window` is the reel's window before it. -1 when reel r cannot show that code.
    int32_t KeyPart(int32_t reel, int32_t code, const std::array<int32_t, 3>& window) const;
};

// The tables of a loaded theme: its strips, paytable, paylines and MULTIPLE, read through the
// rule chain (EvaluateLine) on every combination a payline can show. A number outside 1 to 14
// gives tables that serve nothing.
LineTables BuildLineTables(const MachineTables& tables, Theme theme);

}  // namespace kestrune
