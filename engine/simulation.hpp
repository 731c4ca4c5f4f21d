#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/return_bands.hpp"
#include "engine/theme.hpp"
#include "engine/types.hpp"

namespace kestrune {

// How the luck of simulated spins is set: fixed at LUCKY_BASE, fixed at LUCKY_BASE +
// LUCKY_BONUS (both for a player who has played the machine before), or the live streak
// rules for a new player with a bankroll.
enum class LuckMode { base, streak, live };

std::string_view LuckModeName(LuckMode mode);
std::optional<LuckMode> ParseLuckMode(std::string_view name);

// What a running Simulate shares with other threads: the spins done so far (counted in steps
// of a few thousand), and a request to stop early, after which the result covers the spins
// done.
struct SimulationProgress {
    std::atomic<int64_t> spins_done{0};
    std::atomic<bool> stop{false};
};

struct SimulationOptions {
    Theme theme = Theme::x5;
    int64_t spins = 0;
    uint64_t seed = 1;
    int32_t bet_index = 0;
    LuckMode luck = LuckMode::base;
    int64_t credit = 2500;  // live: the starting bankroll (a stake at least), back when broke
    int32_t threads = 1;    // each runs its own stream: the seed's generator jumped once per thread
    SimulationProgress* progress = nullptr;  // optional
};

struct SimulationResult {
    Theme theme = Theme::x5;
    LuckMode luck = LuckMode::base;
    std::optional<int32_t> lb;  // the fixed luck percentage; nothing for live
    int64_t spins = 0;
    int64_t stake_total = 0;
    int64_t win_total = 0;
    int64_t winning_spins = 0;
    int64_t max_win = 0;
    double sum_ratio_squares = 0;         // sum over spins of (win / stake)^2
    int64_t streak_spins = 0;             // live: spins played inside a lucky streak
    int64_t refills = 0;                  // live: times the bankroll could not pay a stake
    std::array<int64_t, 23> kinds{};      // spins by their best kind, indexed by the kind's value
    std::array<int64_t, 23> kind_wins{};  // credits paid by paylines of each kind
    std::array<int64_t, RETURN_BANDS> bands{};  // spins by the band of their return
    int64_t bonus_spins = 0;                    // spins that start the bonus wheel

    double Rtp() const;
    double HitRate() const;
    double Sd() const;  // standard deviation of win / stake per spin
    double StreakShare() const;
    double KindProbability(Types kind) const;  // share of spins whose best kind it is
    double KindReturn(Types kind) const;       // what its paylines paid, per credit staked
    double BandProbability(int32_t band) const;
    double BonusRate() const;
};

// Runs the real outcome drawing for the requested spins; the same options give the same result
// (unless stopped early through `progress`).
SimulationResult Simulate(const SimulationOptions& options);

}  // namespace kestrune
