#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/line_table.hpp"
#include "engine/machine_tables.hpp"
#include "engine/reel_window.hpp"
#include "engine/spin_inline.hpp"
#include "engine/spin_state.hpp"
#include "engine/stored_stops.hpp"
#include "engine/win_evaluation.hpp"

namespace kestrune {

// What a spin runs instead of GetItem and GetWin: the same answers read from the theme's line
// tables, a handful of reads per reel and payline. Where the tables do not serve (another theme
// or payline count than they were built for, a wild multiplier they hold no table of, a stop
// outside the strip) the rule chains answer, so the result is always theirs.

// GetItem of one reel, read from its stop.
KESTRUNE_SPIN_INLINE void GetItemByTable(const MachineTables& tables, SpinState& state,
                                         int32_t machine, int32_t reel);

// GetWin of one machine whose windows are filled, read from the line tables. N: the paylines its
// theme plays, where the caller knows them when compiled (0: as the tables say).
template <int32_t N = 0>
KESTRUNE_SPIN_INLINE void GetWinByTable(const MachineTables& tables, SpinState& state,
                                        int32_t machine, int32_t bet);

// A machine stopped on `stops`: its stop indexes, GetItem of its three reels and GetWin.
template <int32_t N = 0>
KESTRUNE_SPIN_INLINE void StopAndPayByTable(const MachineTables& tables, SpinState& state,
                                            int32_t machine, const Stops& stops, int32_t bet);

// What the line tables can answer for a run of spins, worked out once before it: the checks of
// GetWinByTable made for all its spins at once.
struct LinePlan {
    const LineTables* lines = nullptr;   // nullptr: the rule chains answer
    const LineEntry* variant = nullptr;  // the tables of MULTIPLE as the run starts, if any
    std::array<int32_t, 3> lengths{};    // of the strips, as the draws use them
    // The rows of the paylines not played are empty already: in a run of spins, every spin after
    // the first (nothing but the run writes the state between them).
    bool rows_clean = false;
};

// The plan for spins of the tables as they stand: the line tables serve when they were built
// for this theme and payline count and for strips of these lengths (every drawn stop is then on
// them), and for N paylines where the spin was compiled for them (the plan's spins pay N).
template <int32_t N = 0>
KESTRUNE_SPIN_INLINE LinePlan PlanLines(const MachineTables& tables);

// StopAndPayByTable under a plan; `variant` is the plan's, or the one of a MULTIPLE drawn since.
template <int32_t N = 0>
KESTRUNE_SPIN_INLINE void StopAndPay(const MachineTables& tables, const LinePlan& plan,
                                     const LineEntry* variant, SpinState& state, int32_t machine,
                                     const Stops& stops, int32_t bet);

// ---------------------------------------------------------------------------------------------

namespace line_lookup {

inline constexpr std::array<Types, MAX_PAYLINES> NO_KINDS = {Types::none, Types::none, Types::none,
                                                             Types::none, Types::none, Types::none,
                                                             Types::none, Types::none, Types::none};
inline constexpr std::array<std::array<int32_t, 3>, MAX_PAYLINES> NO_MARKS = {{{-1, -1, -1},
                                                                               {-1, -1, -1},
                                                                               {-1, -1, -1},
                                                                               {-1, -1, -1},
                                                                               {-1, -1, -1},
                                                                               {-1, -1, -1},
                                                                               {-1, -1, -1},
                                                                               {-1, -1, -1},
                                                                               {-1, -1, -1}}};

// Whether the line tables were built for the machine as it stands, and for N paylines where the
// caller was compiled for them (N = 0: any count).
template <int32_t N>
KESTRUNE_SPIN_INLINE bool Serve(const MachineTables& tables) {
    const LineTables& lines = tables.line_tables;
    return lines.theme == tables._theme && lines.evaluated == tables._payline &&
           lines.paylines == tables.PAYLINES && (N == 0 || lines.evaluated == N);
}

// The variant of the line tables that pays the machine now, or nullptr when they do not serve.
template <int32_t N>
KESTRUNE_SPIN_INLINE const LineEntry* ServingVariant(const MachineTables& tables) {
    const LineTables& lines = tables.line_tables;
    if (!Serve<N>(tables)) {
        return nullptr;
    }
    return lines.Variant(tables.MULTIPLE);
}

KESTRUNE_SPIN_INLINE bool OnStrips(const LineTables& lines, const Stops& stops) {
    return AllTrue(static_cast<uint32_t>(stops[0]) < lines.stop_count[0],
                   static_cast<uint32_t>(stops[1]) < lines.stop_count[1],
                   static_cast<uint32_t>(stops[2]) < lines.stop_count[2]);
}

KESTRUNE_SPIN_INLINE void Show(SpinState& state, size_t m, size_t r, const ReelStop& stop) {
    state.reel_item[m][r] = stop.window;
    state.reel_adjust[m][r] = stop.adjust;
}

// The windows of three reels in three copies instead of six: each stop's window is copied with
// the four bytes after it, which land on the next reel's first row and are overwritten at once.
KESTRUNE_SPIN_INLINE void ShowThree(SpinState& state, size_t m, const ReelStop& a,
                                    const ReelStop& b, const ReelStop& c) {
    static_assert(offsetof(ReelStop, adjust) == sizeof(ReelStop::window));
    static_assert(sizeof(state.reel_item[m]) == 3 * sizeof(ReelStop::window));
    constexpr size_t WINDOW = sizeof(ReelStop::window);
    auto* items = reinterpret_cast<unsigned char*>(state.reel_item[m].data());
    std::memcpy(items, &a, WINDOW + sizeof(int32_t));
    std::memcpy(items + WINDOW, &b, WINDOW + sizeof(int32_t));
    std::memcpy(items + 2 * WINDOW, &c, WINDOW);
    state.reel_adjust[m] = {a.adjust, b.adjust, c.adjust};
}

// GetWin's writes for a machine whose reels show stops a, b and c, on the N paylines the tables
// were built for (0: read from them; a count known when compiled gives straight code).
template <int32_t N>
KESTRUNE_SPIN_INLINE void Pay(const LineTables& lines, const LineEntry* variant, SpinState& state,
                              size_t m, const ReelStop& a, const ReelStop& b, const ReelStop& c,
                              int32_t bet, bool rows_clean = false) {
    // Whole rows are cleared at once, then the paylines that can win are written over them. A
    // machine of a few lines writes every line it plays, so where the others are empty already
    // nothing needs clearing.
    if (!(N > 0 && N < LineTables::WINNING_LINES_FROM && rows_clean)) {
        state.win_line[m] = {};
        state.win_type[m] = NO_KINDS;
        state.win_position[m] = NO_MARKS;
    }
    const int32_t evaluated = N > 0 ? N : std::clamp(lines.evaluated, 0, MAX_PAYLINES);
    if (evaluated == 1) {
        // Most themes play the centre line alone.
        const LineEntry& entry = variant[a.key[0] + b.key[0] + c.key[0]];
        const int64_t amount = LineAmount(entry.payout, static_cast<float>(bet), entry.multiplier);
        state.win_line[m][0] = amount;
        state.win_type[m][0] = entry.kind;
        state.win_position[m][0] = entry.marks;
        state.win_machine[m] = amount;
        state.win_type_name = std::min(state.win_type_name, entry.kind);
        return;
    }
    int64_t total = 0;
    Types best = state.win_type_name;
    const auto pay_line = [&](size_t i) KESTRUNE_SPIN_LAMBDA {
        const LineEntry& entry = variant[a.key[i] + b.key[i] + c.key[i]];
        const int64_t amount = LineAmount(entry.payout, static_cast<float>(bet), entry.multiplier);
        total += amount;
        state.win_line[m][i] = amount;
        state.win_type[m][i] = entry.kind;
        state.win_position[m][i] = entry.marks;
        best = std::min(best, entry.kind);
    };
    if constexpr (N > 0 && N < LineTables::WINNING_LINES_FROM) {
        // A machine of a few lines reads them all.
        for (size_t i = 0; i < static_cast<size_t>(N); ++i)
            pay_line(i);
    } else {
        // One of many lines reads only those that can win on these stops.
        for (uint32_t won = lines.WinningLines(a, b, c); won != 0; won &= won - 1)
            pay_line(static_cast<size_t>(std::countr_zero(won)));
    }
    state.win_machine[m] = total;
    state.win_type_name = best;
}

}  // namespace line_lookup

KESTRUNE_SPIN_INLINE void GetItemByTable(const MachineTables& tables, SpinState& state,
                                         int32_t machine, int32_t reel) {
    const LineTables& lines = tables.line_tables;
    const auto m = static_cast<size_t>(machine);
    const auto r = static_cast<size_t>(reel);
    const auto s = static_cast<uint32_t>(state.reel_index[m][r]);
    if (s >= lines.stop_count[r]) {
        GetItem(tables, state, machine, reel);
        return;
    }
    line_lookup::Show(state, m, r, lines.stops[r][s]);
}

template <int32_t N>
KESTRUNE_SPIN_INLINE void GetWinByTable(const MachineTables& tables, SpinState& state,
                                        int32_t machine, int32_t bet) {
    const LineTables& lines = tables.line_tables;
    const auto m = static_cast<size_t>(machine);
    const Stops& stops = state.reel_index[m];
    const LineEntry* variant = line_lookup::ServingVariant<N>(tables);
    if (variant == nullptr || !line_lookup::OnStrips(lines, stops)) {
        GetWin(tables, state, machine, bet);
        return;
    }
    line_lookup::Pay<N>(lines, variant, state, m, lines.stops[0][static_cast<size_t>(stops[0])],
                        lines.stops[1][static_cast<size_t>(stops[1])],
                        lines.stops[2][static_cast<size_t>(stops[2])], bet);
}

template <int32_t N>
KESTRUNE_SPIN_INLINE void StopAndPayByTable(const MachineTables& tables, SpinState& state,
                                            int32_t machine, const Stops& stops, int32_t bet) {
    const LineTables& lines = tables.line_tables;
    const auto m = static_cast<size_t>(machine);
    // Element by element: the stops stay in registers rather than going through memory whole.
    const int32_t s0 = stops[0], s1 = stops[1], s2 = stops[2];
    state.reel_index[m][0] = s0;
    state.reel_index[m][1] = s1;
    state.reel_index[m][2] = s2;
    const LineEntry* variant = line_lookup::ServingVariant<N>(tables);
    if (variant == nullptr || !line_lookup::OnStrips(lines, {s0, s1, s2})) {
        for (int32_t r = 0; r < REELS; ++r)
            GetItemByTable(tables, state, machine, r);
        GetWin(tables, state, machine, bet);
        return;
    }
    const ReelStop& a = lines.stops[0][static_cast<size_t>(s0)];
    const ReelStop& b = lines.stops[1][static_cast<size_t>(s1)];
    const ReelStop& c = lines.stops[2][static_cast<size_t>(s2)];
    line_lookup::ShowThree(state, m, a, b, c);
    line_lookup::Pay<N>(lines, variant, state, m, a, b, c, bet);
}

template <int32_t N>
KESTRUNE_SPIN_INLINE LinePlan PlanLines(const MachineTables& tables) {
    const LineTables& lines = tables.line_tables;
    LinePlan plan;
    for (size_t r = 0; r < REELS; ++r)
        plan.lengths[r] = static_cast<int32_t>(tables.REEL[r].size());
    if (!line_lookup::Serve<N>(tables)) return plan;
    for (size_t r = 0; r < REELS; ++r) {
        if (lines.stop_count[r] == 0 || lines.stop_count[r] != tables.REEL[r].size()) return plan;
    }
    plan.lines = &lines;
    plan.variant = lines.Variant(tables.MULTIPLE);
    return plan;
}

template <int32_t N>
KESTRUNE_SPIN_INLINE void StopAndPay(const MachineTables& tables, const LinePlan& plan,
                                     const LineEntry* variant, SpinState& state, int32_t machine,
                                     const Stops& stops, int32_t bet) {
    const auto m = static_cast<size_t>(machine);
    // Element by element: the stops stay in registers rather than going through memory whole.
    const int32_t s0 = stops[0], s1 = stops[1], s2 = stops[2];
    state.reel_index[m][0] = s0;
    state.reel_index[m][1] = s1;
    state.reel_index[m][2] = s2;
    if (plan.lines == nullptr || variant == nullptr) {
        for (int32_t r = 0; r < REELS; ++r)
            GetItemByTable(tables, state, machine, r);
        GetWin(tables, state, machine, bet);
        return;
    }
    const LineTables& lines = *plan.lines;
    const ReelStop& a = lines.stops[0][static_cast<size_t>(s0)];
    const ReelStop& b = lines.stops[1][static_cast<size_t>(s1)];
    const ReelStop& c = lines.stops[2][static_cast<size_t>(s2)];
    line_lookup::ShowThree(state, m, a, b, c);
    line_lookup::Pay<N>(lines, variant, state, m, a, b, c, bet, plan.rows_clean);
}

}  // namespace kestrune
