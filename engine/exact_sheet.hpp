#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/return_bands.hpp"
#include "engine/simulation.hpp"
#include "engine/theme.hpp"
#include "engine/types.hpp"

namespace kestrune {

// A machine's sheet as slot designers read it, worked out exactly: every draw of a spin's
// outcome (the uniform draw, the theme's steering, the nudges, deluxe's breaks, the after-win
// steps, the bonus wheel's value and the grouping of identical machines) is followed with its
// probability and every outcome is weighed, in double precision; nothing is sampled. The figures
// are those the simulator estimates for the same luck and bet, per spin of all the theme's
// machines, with the return counted against the whole stake.
struct ExactSheet {
    Theme theme{};
    int32_t lb = 0;
    int32_t bet = 0;
    int64_t stake = 0;  // bet x machines

    double rtp = 0;       // expected win / stake
    double hit_rate = 0;  // probability that a spin wins
    double sd = 0;        // standard deviation of win / stake
    // E[(win / stake)^k] for k = 0 to 4 (k = 0 is the total probability, 1 up to rounding).
    std::array<double, 5> moments{};
    std::array<double, 23> kind_probability{};    // the spin's best kind is k (22: none)
    std::array<double, 23> kind_return{};         // what paylines of kind k pay, per credit staked
    std::array<double, 23> kind_return_square{};  // E[(that pay / stake)^2]
    std::array<double, RETURN_BANDS> band_probability{};
    double bonus_rate = 0;  // the spin starts the bonus wheel
    int64_t max_win = 0;    // the largest win a spin can pay

    // A kind's share of the return (its kind_return over rtp).
    double KindShare(Types kind) const;

    // The standard error of a simulation's estimate of each figure over n spins, from the
    // spread the exact law gives.
    double RtpError(int64_t spins) const;
    double HitRateError(int64_t spins) const;
    double SdError(int64_t spins) const;
    double KindProbabilityError(Types kind, int64_t spins) const;
    double KindReturnError(Types kind, int64_t spins) const;
    double BandError(int32_t band, int64_t spins) const;
    double BonusRateError(int64_t spins) const;
};

// The sheet of `theme` at luck percentage lb for a bet (one machine's share) of `bet` credits, for
// a player who has played the machine before.
ExactSheet ComputeExactSheet(Theme theme, int32_t lb, int32_t bet);

// The fixed luck percentage of base or streak luck (as the simulator uses it); nothing for live.
std::optional<int32_t> FixedLuck(Theme theme, LuckMode luck);

}  // namespace kestrune
