#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "engine/identical_machines.hpp"
#include "engine/line_lookup.hpp"
#include "engine/machine_tables.hpp"
#include "engine/random_source.hpp"
#include "engine/reel_window.hpp"
#include "engine/spin_inline.hpp"
#include "engine/spin_inputs.hpp"
#include "engine/spin_state.hpp"
#include "engine/steering.hpp"
#include "engine/symbol_code.hpp"
#include "engine/win_evaluation.hpp"
#include "engine/xoshiro256.hpp"

namespace kestrune {

// The whole outcome of an accepted spin, decided before any reel moves: the luck of the spin,
// then every machine's stops, nudges and wins, the identical machines and the total. The
// generator is called in a fixed order; replaying its draws replays the spin.
template <RandomSource R>
Luck DrawOutcome(MachineTables& tables, SpinState& state, const SpinInputs& inputs, R& random);

// The luck percentage: a running streak counts down; otherwise a streak may start (always on
// the first spin ever and when the credits are low against the stake).
template <RandomSource R>
Luck DrawLuck(const MachineTables& tables, SpinState& state, const SpinInputs& inputs, R& random);

// Every machine's outcome at a given luck percentage lb, and the spin's total in _win.
template <RandomSource R>
void DrawMachines(MachineTables& tables, SpinState& state, const SpinInputs& inputs, int32_t lb,
                  R& random);

// `spins` times DrawMachines, calling after_spin(state) after each spin: the theme is chosen once
// for the whole run and the generator stays in registers from spin to spin (the simulator's
// loop). The draws and outcomes are those of as many calls of DrawMachines.
template <RandomSource R, class AfterSpin>
void DrawMachinesRepeatedly(MachineTables& tables, SpinState& state, const SpinInputs& inputs,
                            int32_t lb, R& random, int64_t spins, AfterSpin&& after_spin);

// ---------------------------------------------------------------------------------------------

template <RandomSource R>
Luck DrawLuck(const MachineTables& tables, SpinState& state, const SpinInputs& inputs, R& random) {
    bool in_streak = false;
    if (state.lucky_timer >= 1) {
        in_streak = true;
        state.lucky_timer -= 1;
    } else {
        const int64_t credit = inputs.credit;
        const int64_t stake = static_cast<int64_t>(inputs.bet) * tables.MACHINE;
        bool starts = false;
        if (inputs.spin_count == 0 || credit < 10 * stake) {
            starts = true;
        } else if (inputs.spin_count <= 49 && credit <= 999 && random.Range(0, 100) < 20) {
            starts = true;
        } else if (credit <= 999) {
            starts = random.Range(0, 1000) < 5;
        } else if (credit < 5000) {
            starts = random.Range(0, 1000) <= 3;
        } else {
            starts = random.Range(0, 1000) <= 2;
        }
        if (starts) {
            state.lucky_timer = random.Range(5, 10) - 1;
            in_streak = true;
        }
    }
    return {tables.LUCKY_BASE + (in_streak ? tables.LUCKY_BONUS : 0), in_streak};
}

namespace outcome {

// The paylines theme T plays (its tables say so too; where they differ, the count is read from
// them): known when the spin is compiled, its payment is straight code.
template <Theme T>
inline constexpr int32_t PAYLINES_OF = T == Theme::x5
                                           ? 5
                                           : (T == Theme::x2345 || T == Theme::triple9 ? 9 : 1);

// deluxe breaks a line of bars on every reel, and three red sevens on the centre row, unless a
// draw under the luck percentage lets it stand.
template <RandomSource R>
KESTRUNE_SPIN_INLINE void DeluxeBreaks(const MachineTables& tables, SpinState& state,
                                       int32_t machine, int32_t lb, R& random) {
    const auto m = static_cast<size_t>(machine);
    const int32_t Q = 100 - lb;
    bool all_bars = true;
    for (int32_t r = 0; r < REELS; ++r)
        all_bars &= CodeAfterNudge(state, machine, r, 1) > 10;
    if (all_bars && random.Range(0, 100) < Q) {
        const int32_t k = random.Range(0, 3);
        const auto rk = static_cast<size_t>(k);
        const auto n = static_cast<int32_t>(tables.REEL[rk].size());
        const int32_t e = state.reel_adjust[m][rk];
        const int32_t centre = state.reel_item[m][rk][1];
        const int32_t move = e != 0 ? -2 * e : (NudgeOf(centre) == 1 ? 1 : -1);
        state.reel_index[m][rk] = (state.reel_index[m][rk] + move + n) % n;
        state.reel_adjust[m][rk] = 0;
        GetItemByTable(tables, state, machine, k);
    }
    bool red_sevens = true;
    for (size_t r = 0; r < REELS; ++r)
        red_sevens &= state.reel_item[m][r][1] == 2;
    if (red_sevens && random.Range(0, 100) < Q) {
        const int32_t k = random.Range(0, 3);
        const auto rk = static_cast<size_t>(k);
        const auto n = static_cast<int32_t>(tables.REEL[rk].size());
        state.reel_index[m][rk] = (state.reel_index[m][rk] + 1) % n;
        GetItemByTable(tables, state, machine, k);
    }
}

// A deluxe machine stopped on `stops` under a plan whose tables serve: DeluxeBreaks's draws and
// moves made on the tables' stops, then the machine shown and paid once, from registers rather
// than through the spin state.
template <int32_t N, RandomSource R>
KESTRUNE_SPIN_INLINE void DeluxeStopAndPay(const LinePlan& plan, SpinState& state, int32_t machine,
                                           const Stops& stops, int32_t lb, int32_t bet, R& random) {
    const auto m = static_cast<size_t>(machine);
    const LineTables& lines = *plan.lines;
    std::array<int32_t, 3> s = {stops[0], stops[1], stops[2]};
    std::array<const ReelStop*, 3> shown = {&lines.stops[0][static_cast<size_t>(s[0])],
                                            &lines.stops[1][static_cast<size_t>(s[1])],
                                            &lines.stops[2][static_cast<size_t>(s[2])]};
    const int32_t Q = 100 - lb;
    if (AllTrue(shown[0]->centre > 10, shown[1]->centre > 10, shown[2]->centre > 10) &&
        random.Range(0, 100) < Q) {
        const auto k = static_cast<size_t>(random.Range(0, 3));
        const int32_t n = plan.lengths[k];
        const int32_t e = shown[k]->adjust;
        const int32_t move = e != 0 ? -2 * e : (NudgeOf(shown[k]->window[1]) == 1 ? 1 : -1);
        s[k] = (s[k] + move + n) % n;
        shown[k] = &lines.stops[k][static_cast<size_t>(s[k])];
    }
    if (AllTrue(shown[0]->window[1] == 2, shown[1]->window[1] == 2, shown[2]->window[1] == 2) &&
        random.Range(0, 100) < Q) {
        const auto k = static_cast<size_t>(random.Range(0, 3));
        s[k] = (s[k] + 1) % plan.lengths[k];
        shown[k] = &lines.stops[k][static_cast<size_t>(s[k])];
    }
    state.reel_index[m][0] = s[0];
    state.reel_index[m][1] = s[1];
    state.reel_index[m][2] = s[2];
    line_lookup::ShowThree(state, m, *shown[0], *shown[1], *shown[2]);
    line_lookup::Pay<N>(lines, plan.variant, state, m, *shown[0], *shown[1], *shown[2], bet,
                        plan.rows_clean);
}

// The theme's step after a machine's win is known.
template <Theme T, RandomSource R>
KESTRUNE_SPIN_INLINE void AfterWin(MachineTables& tables, SpinState& state,
                                   const SpinInputs& inputs, int32_t machine, int32_t lb,
                                   R& random) {
    const auto m = static_cast<size_t>(machine);
    const int64_t bet = inputs.bet;
    if constexpr (T == Theme::x5) {
        // A big win is drawn once more, and the second result stands.
        if (state.win_machine[m] > 10 * bet) {
            StopAndPayByTable<PAYLINES_OF<T>>(tables, state, machine,
                                              steering::X5(LengthsOf(tables), random), inputs.bet);
        }
    } else if constexpr (T == Theme::bigbonus) {
        const Types kind = state.win_type[m][0];
        bool wild_centre = false;
        for (size_t r = 0; r < REELS; ++r)
            wild_centre |= state.reel_item[m][r][1] == 1;
        state.isBonusAvailable |=
            AllTrue(kind != Types::super_triple_bonus, kind != Types::none, wild_centre);
    } else if constexpr (T == Theme::x10) {
        bool wild_stop = false;
        for (size_t r = 0; r < REELS; ++r)
            wild_stop |= state.reel_index[m][r] == 0;
        // Both tests are made before branching: a win alone is common and unforeseeable.
        if (AllTrue(wild_stop, state.win_machine[m] >= 1) &&
            100.0 - 0.75 * lb > static_cast<double>(random.Range(0, 100))) {
            for (int32_t r = 0; r < REELS; ++r) {
                const auto i = static_cast<size_t>(r);
                if (state.reel_index[m][i] != 0) continue;
                state.reel_index[m][i] =
                    random.Range(0, static_cast<int32_t>(tables.REEL[i].size()));
                GetItemByTable(tables, state, machine, r);
            }
            GetWinByTable<PAYLINES_OF<T>>(tables, state, machine, inputs.bet);
        }
    } else if constexpr (T == Theme::american) {
        if (lb <= 49 && state.win_machine[m] > 10 * bet && random.Range(0, 100) < 100 - lb) {
            const int32_t k = random.Range(0, 3);
            const auto rk = static_cast<size_t>(k);
            const auto n = static_cast<int32_t>(tables.REEL[rk].size());
            const int32_t e = state.reel_adjust[m][rk];
            const int32_t a = CodeAfterNudge(state, machine, k, 1);
            int32_t s = state.reel_index[m][rk];
            if (a > 10 && a % 10 == 3) {
                s += e != 0 ? e : 2;
            } else if (a < 11 || a % 10 == 0) {
                s -= 1;
            } else {
                s += e != 0 ? -2 * e : a % 10;
            }
            state.reel_index[m][rk] = ((s % n) + n) % n;
            GetItemByTable(tables, state, machine, k);
            GetWinByTable<PAYLINES_OF<T>>(tables, state, machine, inputs.bet);
        }
    }
}

// Every machine of theme T; the theme is fixed at compile time so that its steering and its
// after-win step are all the spin holds.
template <Theme T, RandomSource R>
void DrawThemeMachinesWith(MachineTables& tables, SpinState& state, const SpinInputs& inputs,
                           int32_t lb, R& random, const LinePlan& plan);

template <Theme T, RandomSource R>
void DrawThemeMachines(MachineTables& tables, SpinState& state, const SpinInputs& inputs,
                       int32_t lb, R& random) {
    if constexpr (std::is_trivially_copyable_v<R>) {
        // A generator held by value for the spin: nothing the spin writes can alias its state,
        // so it stays in registers.
        R local = random;
        DrawThemeMachinesWith<T>(tables, state, inputs, lb, local,
                                 PlanLines<PAYLINES_OF<T>>(tables));
        random = local;
    } else {
        DrawThemeMachinesWith<T>(tables, state, inputs, lb, random,
                                 PlanLines<PAYLINES_OF<T>>(tables));
    }
}

// Whether two winning machines show the same centre line before the nudge (the grouping key).
KESTRUNE_SPIN_INLINE bool HaveIdenticalWinners(const MachineTables& tables, const SpinState& state,
                                               int32_t machines) {
    // The centre line is the first payline of every theme.
    const auto& rows = tables.paylines[0];
    if (AnyTrue(rows[0] != 1, rows[1] != 1, rows[2] != 1)) return true;
    const auto& items = state.reel_item;
    bool identical = false;
    for (size_t i = 0; i < static_cast<size_t>(machines); ++i) {
        for (size_t j = i + 1; j < static_cast<size_t>(machines); ++j) {
            identical |= AllTrue(state.win_machine[i] > 0, state.win_machine[j] > 0,
                                 items[i][0][1] == items[j][0][1], items[i][1][1] == items[j][1][1],
                                 items[i][2][1] == items[j][2][1]);
        }
    }
    return identical;
}

// The identical machines' groups and the spin's total, once every machine is drawn. Inlined where
// the count of machines is a constant, so the pairs are compared without a loop.
KESTRUNE_SPIN_INLINE void GroupAndTotal(const MachineTables& tables, SpinState& state,
                                        int32_t machines) {
    // Usually no two winning machines show the same centre line: then no group stays and
    // nothing is multiplied. Otherwise the winners are listed and grouped.
    if (HaveIdenticalWinners(tables, state, machines)) {
        for (int32_t machine = 0; machine < machines; ++machine) {
            if (state.win_machine[static_cast<size_t>(machine)] <= 0) continue;
            IdenticalGroup& group =
                state.identicals.groups[static_cast<size_t>(state.identicals.size++)];
            group.machines[0] = machine;
            group.size = 1;
        }
        GroupIdenticalMachines(tables, state);
    }
    for (int32_t machine = 0; machine < machines; ++machine) {
        state._win += state.win_machine[static_cast<size_t>(machine)];
    }
}

// One machine's stops, nudges and win (steps 1 to 6 of a machine's draw).
template <Theme T, RandomSource R>
KESTRUNE_SPIN_INLINE void DrawMachine(MachineTables& tables, SpinState& state,
                                      const SpinInputs& inputs, int32_t machine, int32_t lb,
                                      R& random, const LinePlan& plan) {
    const auto m = static_cast<size_t>(machine);
    // A braced list is evaluated left to right: reel 0 is drawn first.
    const StripLengths& lengths = plan.lengths;
    const Stops uniform = {random.Range(0, lengths[0]), random.Range(0, lengths[1]),
                           random.Range(0, lengths[2])};
    const Stops stops =
        SteerStops<T>(tables, state, lengths, uniform, lb, inputs.theme_spin_count, random);
    if constexpr (T == Theme::deluxe) {
        if (plan.lines != nullptr && plan.variant != nullptr) {
            DeluxeStopAndPay<PAYLINES_OF<T>>(plan, state, machine, stops, lb, inputs.bet, random);
            return;  // deluxe has no step after the win
        }
        state.reel_index[m] = stops;
        for (int32_t r = 0; r < REELS; ++r)
            GetItemByTable(tables, state, machine, r);
        DeluxeBreaks(tables, state, machine, lb, random);
        GetWinByTable<PAYLINES_OF<T>>(tables, state, machine, inputs.bet);
    } else if constexpr (T == Theme::bigbonus) {
        // The wheel has just set MULTIPLE: its own tables pay.
        const LineEntry* variant =
            plan.lines != nullptr ? plan.lines->Variant(tables.MULTIPLE) : nullptr;
        StopAndPay<PAYLINES_OF<T>>(tables, plan, variant, state, machine, stops, inputs.bet);
    } else {
        StopAndPay<PAYLINES_OF<T>>(tables, plan, plan.variant, state, machine, stops, inputs.bet);
    }
    AfterWin<T>(tables, state, inputs, machine, lb, random);
}

template <Theme T, RandomSource R>
KESTRUNE_SPIN_INLINE void DrawThemeMachinesWith(MachineTables& tables, SpinState& state,
                                                const SpinInputs& inputs, int32_t lb, R& random,
                                                const LinePlan& plan) {
    state.isBonusAvailable = false;
    state._win = 0;
    state.win_type_name = Types::none;
    state.identicals.Clear();
    const int32_t machines = std::min(tables.MACHINE, MAX_MACHINES);
    if (machines == 1) {
        // Most themes: one machine, nothing to group.
        DrawMachine<T>(tables, state, inputs, 0, lb, random, plan);
        state._win = state.win_machine[0];
        return;
    }
    if (machines == MAX_MACHINES) {
        // Written out, so that each machine's place in the state is a constant.
        DrawMachine<T>(tables, state, inputs, 0, lb, random, plan);
        DrawMachine<T>(tables, state, inputs, 1, lb, random, plan);
        DrawMachine<T>(tables, state, inputs, 2, lb, random, plan);
        DrawMachine<T>(tables, state, inputs, 3, lb, random, plan);
        GroupAndTotal(tables, state, MAX_MACHINES);
        return;
    }
    for (int32_t machine = 0; machine < machines; ++machine)
        DrawMachine<T>(tables, state, inputs, machine, lb, random, plan);
    GroupAndTotal(tables, state, machines);
}

template <RandomSource R>
void DrawMachinesWith(MachineTables& tables, SpinState& state, const SpinInputs& inputs, int32_t lb,
                      R& random) {
    // With no theme opened yet (Theme{}) the uniform stops stand and nothing pays.
    WithTheme(tables._theme,
              [&]<Theme T>() { DrawThemeMachines<T>(tables, state, inputs, lb, random); });
}

}  // namespace outcome

template <RandomSource R>
void DrawMachines(MachineTables& tables, SpinState& state, const SpinInputs& inputs, int32_t lb,
                  R& random) {
    outcome::DrawMachinesWith(tables, state, inputs, lb, random);
}

namespace outcome {

template <Theme T, RandomSource R, class AfterSpin>
KESTRUNE_SPIN_INLINE void DrawThemeMachinesRun(MachineTables& tables, SpinState& state,
                                               const SpinInputs& inputs, int32_t lb, R& random,
                                               int64_t spins, AfterSpin& after_spin) {
    // The first spin clears every row; the rest of the run finds the rows of the paylines not
    // played empty (after_spin only reads the state). The two plans are constants of their
    // loops, so the rest's needs no register of its own.
    const LinePlan first = PlanLines<PAYLINES_OF<T>>(tables);
    if (spins <= 0) return;
    DrawThemeMachinesWith<T>(tables, state, inputs, lb, random, first);
    after_spin(static_cast<const SpinState&>(state));
    LinePlan rest = first;
    rest.rows_clean = true;
    for (int64_t i = 1; i < spins; ++i) {
        DrawThemeMachinesWith<T>(tables, state, inputs, lb, random, rest);
        after_spin(static_cast<const SpinState&>(state));
    }
}

template <Theme T, RandomSource R, class AfterSpin>
void DrawThemeMachinesRepeatedly(MachineTables& tables, SpinState& state, const SpinInputs& inputs,
                                 int32_t lb, R& random, int64_t spins, AfterSpin& after_spin) {
    if constexpr (std::is_trivially_copyable_v<R>) {
        R local = random;
        DrawThemeMachinesRun<T>(tables, state, inputs, lb, local, spins, after_spin);
        random = local;
    } else {
        DrawThemeMachinesRun<T>(tables, state, inputs, lb, random, spins, after_spin);
    }
}

}  // namespace outcome

template <RandomSource R, class AfterSpin>
void DrawMachinesRepeatedly(MachineTables& tables, SpinState& state, const SpinInputs& inputs,
                            int32_t lb, R& random, int64_t spins, AfterSpin&& after_spin) {
    WithTheme(tables._theme, [&]<Theme T>() {
        outcome::DrawThemeMachinesRepeatedly<T>(tables, state, inputs, lb, random, spins,
                                                after_spin);
    });
}

template <RandomSource R>
Luck DrawOutcome(MachineTables& tables, SpinState& state, const SpinInputs& inputs, R& random) {
    const Luck luck = DrawLuck(tables, state, inputs, random);
    DrawMachines(tables, state, inputs, luck.lb, random);
    return luck;
}

// The production generator's spin is compiled once, in spin_outcome.cpp: every theme's machines
// written out take long to compile, and the game, the simulator and the tests share them.
extern template Luck DrawLuck(const MachineTables&, SpinState&, const SpinInputs&, Xoshiro256&);
extern template void DrawMachines(MachineTables&, SpinState&, const SpinInputs&, int32_t,
                                  Xoshiro256&);
extern template Luck DrawOutcome(MachineTables&, SpinState&, const SpinInputs&, Xoshiro256&);

}  // namespace kestrune
