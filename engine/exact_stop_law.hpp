#pragma once

#include <cstdint>
#include <vector>

#include "engine/machine_tables.hpp"
#include "engine/theme.hpp"

namespace kestrune {

// The law of one machine's stops as the theme's steering draws them: the probability of every
// stop of reel 0, of reel 1 given reel 0's stop, and of reel 2 given both. Each law is worked out
// by following the steering's draws with their probabilities (a draw R(a, b) takes each value
// with probability 1 / (b - a)); nothing is sampled.
class StopLaw {
  public:
    using Dist = std::vector<double>;  // probability of each stop of a strip

    // The steering of `theme` at luck percentage lb on the strips of `tables` (a returning
    // player: bigbonus's staged first spin is not drawn).
    StopLaw(const MachineTables& tables, Theme theme, int32_t lb);

    const Dist& Reel0() const { return _reel0; }
    const Dist& Reel1(int32_t s0) const;
    const Dist& Reel2(int32_t s0, int32_t s1) const;

    // The joint probability of every stop triple, reel 0 slowest: index (s0 * L1 + s1) * L2 + s2.
    std::vector<double> Joint() const;

  private:
    std::array<int32_t, 3> _lengths{};
    Dist _reel0;
    std::vector<Dist> _reel1;  // by s0 (one entry when reel 1 does not depend on it)
    std::vector<Dist> _reel2;  // by s0 * L1 + s1, by s0, or one entry
    int32_t _reel2_by = 0;     // 0: one entry, 1: by s0, 2: by (s0, s1)
};

// The probability that R(0, n) < threshold.
double ChanceBelow(int32_t threshold, int32_t n);

}  // namespace kestrune
