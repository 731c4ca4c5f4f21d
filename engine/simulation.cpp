/*
 * Plays a requested number of spins through the outcome drawing and reduces them to totals from
 * which rates and returns are worked out on demand. Simulate splits the spins over threads, giving
 * each its own generator stream, and RunStream plays one share on its own tables and state. Count
 * adds each finished spin to that share's result, and Add then merges the shares. The threads have
 * in common only the read-only options and streams, the optional progress counters, and a result
 * vector in which each writes its own element.
 */
#include "engine/simulation.hpp"

#include <cmath>
#include <thread>
#include <vector>

#include "engine/bet_ladder.hpp"
#include "engine/load_theme.hpp"
#include "engine/spin_outcome.hpp"
#include "engine/xoshiro256.hpp"

namespace kestrune {

namespace {

// The best kind of a spin, from its final paylines (win_type_name may keep a kind from an
// evaluation that was replaced).
Types BestKind(const MachineTables& tables, const SpinState& state) {
    // A lower enum value counts as the better kind, so the search starts at none and moves down; a
    // spin without a paying line stays at none.
    Types best = Types::none;
    for (int32_t m = 0; m < tables.MACHINE; ++m) {
        for (int32_t l = 0; l < tables._payline; ++l) {
            const Types kind = state.win_type[static_cast<size_t>(m)][static_cast<size_t>(l)];
            if (kind < best) best = kind;
        }
    }
    return best;
}

// Adds one spin's figures.
void Count(const MachineTables& tables, const SpinState& state, int64_t stake, double inverse_stake,
           SimulationResult& result) {
    const int64_t win = state._win;
    result.stake_total += stake;
    result.win_total += win;
    if (win > 0) ++result.winning_spins;
    if (win > result.max_win) result.max_win = win;
    const double ratio = static_cast<double>(win) * inverse_stake;
    result.sum_ratio_squares += ratio * ratio;
    ++result.kinds[static_cast<size_t>(BestKind(tables, state))];
    // A win of 300 on a stake of 100 reaches the edges 1 and 2 but not 5, which gives band 3,
    // "2-5x".
    ++result.bands[static_cast<size_t>(ReturnBand(win, stake))];
    if (state.isBonusAvailable) ++result.bonus_spins;
    // Unlike the best kind, which is counted once per spin, the credits go to the kind of each
    // payline that paid, so one spin can add to several kinds.
    if (win > 0) {
        for (int32_t m = 0; m < tables.MACHINE; ++m) {
            for (int32_t l = 0; l < tables._payline; ++l) {
                const auto i = static_cast<size_t>(m), j = static_cast<size_t>(l);
                const auto kind = static_cast<size_t>(state.win_type[i][j]);
                if (kind < result.kind_wins.size()) result.kind_wins[kind] += state.win_line[i][j];
            }
        }
    }
}

SimulationResult RunStream(const SimulationOptions& options, int64_t spins, Xoshiro256 random) {
    MachineTables tables;
    SpinState state;
    const auto number = static_cast<int32_t>(options.theme);
    LoadTheme(number, tables, state,
              [](const std::string&, const std::string& fallback) { return fallback; });
    tables._theme = options.theme;

    SimulationResult result;
    const int32_t bet = BET[static_cast<size_t>(options.bet_index)];
    const int64_t stake = static_cast<int64_t>(bet) * tables.MACHINE;
    const double inverse_stake = 1.0 / static_cast<double>(stake);
    const bool live = options.luck == LuckMode::live;
    const int32_t fixed_lb =
        tables.LUCKY_BASE + (options.luck == LuckMode::streak ? tables.LUCKY_BONUS : 0);

    // A player who has played before: past the first spin on every machine.
    SpinInputs inputs{.credit = options.credit, .bet = bet, .spin_count = 1, .theme_spin_count = 1};
    int64_t credit = options.credit;
    // Zero counts make the first live spin start a lucky streak and, on bigbonus, show the staged
    // stops.
    if (live) {
        inputs.spin_count = 0;
        inputs.theme_spin_count = 0;
    }

    // Progress is told, and a stop looked for, every PROGRESS_STEP spins; the spins are drawn in
    // runs of that length, so a run's draws and results are those of one long run.
    constexpr int64_t PROGRESS_STEP = 4096;
    SimulationProgress* const progress = options.progress;
    int64_t done = 0;
    while (done < spins) {
        if (progress != nullptr && done > 0) {
            // Only a full step can be followed by another pass, so adding PROGRESS_STEP here is
            // exact. The last step is not added: 10,000 spins run as 4096, 4096 and 1808, and the
            // counter ends at 8192.
            progress->spins_done.fetch_add(PROGRESS_STEP, std::memory_order_relaxed);
            if (progress->stop.load(std::memory_order_relaxed)) break;
        }
        const int64_t step = std::min(PROGRESS_STEP, spins - done);
        if (live) {
            for (int64_t i = 0; i < step; ++i) {
                if (credit < 1 || credit < stake) {
                    credit = options.credit;
                    ++result.refills;
                }
                // The stake comes off before the draw because DrawLuck compares what is left with
                // ten stakes: 1,050 credits at a stake of 100 leave 950, which is below 1,000 and
                // starts a streak if none is running.
                credit -= stake;
                inputs.credit = credit;
                if (DrawOutcome(tables, state, inputs, random).in_streak) ++result.streak_spins;
                credit += state._win;
                ++inputs.spin_count;
                ++inputs.theme_spin_count;
                Count(tables, state, stake, inverse_stake, result);
            }
        } else {
            // Count has to run inside the callback, since the next spin overwrites the same state.
            // The generator carries its position over to the next step.
            DrawMachinesRepeatedly(
                tables, state, inputs, fixed_lb, random, step,
                [&](const SpinState& spun) { Count(tables, spun, stake, inverse_stake, result); });
        }
        done += step;
    }
    // After an early stop this is less than the number requested, and it matches the totals
    // because a stop is only obeyed between steps.
    result.spins = done;
    if (!live) result.lb = fixed_lb;
    return result;
}

// Sums everything except max_win, which takes the larger value. Theme, luck and lb are left as
// they are in the total.
void Add(SimulationResult& total, const SimulationResult& part) {
    total.spins += part.spins;
    total.stake_total += part.stake_total;
    total.win_total += part.win_total;
    total.winning_spins += part.winning_spins;
    total.max_win = std::max(total.max_win, part.max_win);
    total.sum_ratio_squares += part.sum_ratio_squares;
    total.streak_spins += part.streak_spins;
    total.refills += part.refills;
    for (size_t k = 0; k < total.kinds.size(); ++k) {
        total.kinds[k] += part.kinds[k];
        total.kind_wins[k] += part.kind_wins[k];
    }
    for (size_t b = 0; b < total.bands.size(); ++b)
        total.bands[b] += part.bands[b];
    total.bonus_spins += part.bonus_spins;
}

}  // namespace

std::string_view LuckModeName(LuckMode mode) {
    switch (mode) {
        case LuckMode::base:
            return "base";
        case LuckMode::streak:
            return "streak";
        case LuckMode::live:
            return "live";
    }
    return {};
}

// Matches the exact, case-sensitive text from LuckModeName; an unknown name gives nullopt. A new
// mode must be added to this list as well as to the switch.
std::optional<LuckMode> ParseLuckMode(std::string_view name) {
    for (LuckMode mode : {LuckMode::base, LuckMode::streak, LuckMode::live}) {
        if (LuckModeName(mode) == name) return mode;
    }
    return std::nullopt;
}

double SimulationResult::Rtp() const {
    return stake_total > 0 ? static_cast<double>(win_total) / static_cast<double>(stake_total)
                           : 0.0;
}

double SimulationResult::HitRate() const {
    return spins > 0 ? static_cast<double>(winning_spins) / static_cast<double>(spins) : 0.0;
}

double SimulationResult::Sd() const {
    if (spins <= 0) return 0.0;
    const double n = static_cast<double>(spins);
    // The stake is the same for every spin of a run, so total win over total stake equals the mean
    // of the per-spin ratios.
    const double mean = Rtp();
    // Ratios 0, 0, 0 and 4 give 16 / 4 - 1 = 3, a deviation of about 1.73. The clamp keeps a tiny
    // negative rounding error out of the square root.
    return std::sqrt(std::max(0.0, sum_ratio_squares / n - mean * mean));
}

double SimulationResult::StreakShare() const {
    return spins > 0 ? static_cast<double>(streak_spins) / static_cast<double>(spins) : 0.0;
}

double SimulationResult::KindProbability(Types kind) const {
    const auto k = static_cast<size_t>(kind);
    return spins > 0 && k < kinds.size()
               ? static_cast<double>(kinds[k]) / static_cast<double>(spins)
               : 0.0;
}

double SimulationResult::KindReturn(Types kind) const {
    const auto k = static_cast<size_t>(kind);
    return stake_total > 0 && k < kind_wins.size()
               ? static_cast<double>(kind_wins[k]) / static_cast<double>(stake_total)
               : 0.0;
}

double SimulationResult::BandProbability(int32_t band) const {
    // A negative band turns into a huge unsigned value, so the single upper check rejects it too
    // and the result is 0.
    const auto b = static_cast<size_t>(band);
    return spins > 0 && b < bands.size()
               ? static_cast<double>(bands[b]) / static_cast<double>(spins)
               : 0.0;
}

double SimulationResult::BonusRate() const {
    return spins > 0 ? static_cast<double>(bonus_spins) / static_cast<double>(spins) : 0.0;
}

SimulationResult Simulate(const SimulationOptions& options) {
    const int32_t threads = std::max(1, options.threads);
    std::vector<Xoshiro256> streams;
    Xoshiro256 random(options.seed);
    // Stream t starts t jumps after the seed's state. The thread count therefore decides which
    // draws are used, and changing it changes the result for the same seed.
    for (int32_t t = 0; t < threads; ++t) {
        streams.push_back(random);
        random.Jump();
    }
    std::vector<SimulationResult> parts(static_cast<size_t>(threads));
    const int64_t share = options.spins / threads;
    const int64_t extra = options.spins % threads;
    // The first `extra` threads take one spin more: 10 spins on 4 threads become 3, 3, 2 and 2.
    const auto spins_of = [&](int32_t t) { return share + (t < extra ? 1 : 0); };
    if (threads == 1) {
        parts[0] = RunStream(options, spins_of(0), streams[0]);
    } else {
        // Leaving this block joins the workers, so every part is complete before the merge reads
        // it. The index is captured by value because the loop goes on changing it.
        std::vector<std::jthread> workers;
        for (int32_t t = 0; t < threads; ++t) {
            workers.emplace_back([&, t] {
                parts[static_cast<size_t>(t)] =
                    RunStream(options, spins_of(t), streams[static_cast<size_t>(t)]);
            });
        }
    }
    // Starting from the first part also brings over its lb, which Add does not touch. Merging in
    // index order rather than finishing order keeps the floating-point sum of squares repeatable.
    SimulationResult total = parts[0];
    for (size_t t = 1; t < parts.size(); ++t)
        Add(total, parts[t]);
    total.theme = options.theme;
    total.luck = options.luck;
    return total;
}

}  // namespace kestrune
