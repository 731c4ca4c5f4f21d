#pragma once

#include <cstdint>

#include "engine/identical_machines.hpp"
#include "engine/machine_tables.hpp"
#include "engine/random_source.hpp"
#include "engine/reel_window.hpp"
#include "engine/spin_inputs.hpp"
#include "engine/spin_state.hpp"
#include "engine/steering.hpp"
#include "engine/symbol_code.hpp"
#include "engine/win_evaluation.hpp"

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

// deluxe breaks a line of bars on every reel, and three red sevens on the centre row, unless a
// draw under the luck percentage lets it stand.
template <RandomSource R>
void DeluxeBreaks(const MachineTables& tables, SpinState& state, int32_t machine, int32_t lb,
                  R& random) {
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
        GetItem(tables, state, machine, k);
    }
    bool red_sevens = true;
    for (size_t r = 0; r < REELS; ++r)
        red_sevens &= state.reel_item[m][r][1] == 2;
    if (red_sevens && random.Range(0, 100) < Q) {
        const int32_t k = random.Range(0, 3);
        const auto rk = static_cast<size_t>(k);
        const auto n = static_cast<int32_t>(tables.REEL[rk].size());
        state.reel_index[m][rk] = (state.reel_index[m][rk] + 1) % n;
        GetItem(tables, state, machine, k);
    }
}

template <RandomSource R>
void AfterWin(MachineTables& tables, SpinState& state, const SpinInputs& inputs, int32_t machine,
              int32_t lb, R& random) {
    const auto m = static_cast<size_t>(machine);
    const int64_t bet = inputs.bet;
    switch (tables._theme) {
        case Theme::x5:
            // A big win is drawn once more, and the second result stands.
            if (state.win_machine[m] > 10 * bet) {
                state.reel_index[m] = steering::X5(tables, random);
                for (int32_t r = 0; r < REELS; ++r)
                    GetItem(tables, state, machine, r);
                GetWin(tables, state, machine, inputs.bet);
            }
            break;
        case Theme::bigbonus: {
            const Types kind = state.win_type[m][0];
            bool wild_centre = false;
            for (size_t r = 0; r < REELS; ++r)
                wild_centre |= state.reel_item[m][r][1] == 1;
            if (kind != Types::super_triple_bonus && kind != Types::none && wild_centre) {
                state.isBonusAvailable = true;
            }
            break;
        }
        case Theme::x10: {
            bool wild_stop = false;
            for (size_t r = 0; r < REELS; ++r)
                wild_stop |= state.reel_index[m][r] == 0;
            if (state.win_machine[m] >= 1 && wild_stop &&
                100.0 - 0.75 * lb > static_cast<double>(random.Range(0, 100))) {
                for (int32_t r = 0; r < REELS; ++r) {
                    const auto i = static_cast<size_t>(r);
                    if (state.reel_index[m][i] != 0) continue;
                    state.reel_index[m][i] =
                        random.Range(0, static_cast<int32_t>(tables.REEL[i].size()));
                    GetItem(tables, state, machine, r);
                }
                GetWin(tables, state, machine, inputs.bet);
            }
            break;
        }
        case Theme::american:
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
                GetItem(tables, state, machine, k);
                GetWin(tables, state, machine, inputs.bet);
            }
            break;
        default:
            break;
    }
}

}  // namespace outcome

template <RandomSource R>
void DrawMachines(MachineTables& tables, SpinState& state, const SpinInputs& inputs, int32_t lb,
                  R& random) {
    state.isBonusAvailable = false;
    state._win = 0;
    state.win_type_name = Types::none;
    state.identicals.Clear();
    const int32_t machines = std::min(tables.MACHINE, MAX_MACHINES);
    for (int32_t machine = 0; machine < machines; ++machine) {
        const auto m = static_cast<size_t>(machine);
        Stops uniform{};
        for (size_t r = 0; r < REELS; ++r) {
            uniform[r] = random.Range(0, static_cast<int32_t>(tables.REEL[r].size()));
        }
        state.reel_index[m] =
            SteerStops(tables, state, uniform, lb, inputs.theme_spin_count, random);
        for (int32_t r = 0; r < REELS; ++r)
            GetItem(tables, state, machine, r);
        if (tables._theme == Theme::deluxe) {
            outcome::DeluxeBreaks(tables, state, machine, lb, random);
        }
        GetWin(tables, state, machine, inputs.bet);
        outcome::AfterWin(tables, state, inputs, machine, lb, random);
        if (machines > 1 && state.win_machine[m] > 0) {
            IdenticalGroup& group =
                state.identicals.groups[static_cast<size_t>(state.identicals.size++)];
            group.machines[0] = machine;
            group.size = 1;
        }
    }
    if (machines > 1) GroupIdenticalMachines(tables, state);
    for (int32_t machine = 0; machine < machines; ++machine) {
        state._win += state.win_machine[static_cast<size_t>(machine)];
    }
}

template <RandomSource R>
Luck DrawOutcome(MachineTables& tables, SpinState& state, const SpinInputs& inputs, R& random) {
    const Luck luck = DrawLuck(tables, state, inputs, random);
    DrawMachines(tables, state, inputs, luck.lb, random);
    return luck;
}

}  // namespace kestrune
