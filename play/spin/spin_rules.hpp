#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/machine_tables.hpp"
#include "engine/stored_stops.hpp"
#include "play/reel/strip_layout.hpp"

namespace kestrune {

// The small decisions of the spin cycle, apart from the controller so that they are checked on
// their own. Standard library and engine/ only.

// Reels of a machine start this far apart.
inline constexpr float REEL_START_GAP = 0.2f;
// Between two reels' slides, and before StopSpin, when a reel has no nudge.
inline constexpr float NO_ADJUST_PAUSE = 0.1f;
// How long the spin button (or Space) is held to turn auto-spin on.
inline constexpr float AUTO_SPIN_HOLD = 1.5f;

// What a spin costs: one machine's bet on every machine played.
int64_t Stake(int32_t bet, int32_t machines);

// A spin is paid for when the credits cover its stake (and at least one credit is left).
bool CanPay(int64_t credit, int64_t stake);

// A bet index on the ladder stays; any other (a damaged stored value) falls back to the lowest
// step.
int32_t BetIndexOnLadder(int32_t index);

// One step up (+1) or down (-1) the ladder, held at its ends.
int32_t StepBetIndex(int32_t index, int32_t step);

// Reel 0 of a machine is ordered to stop k cells' time after the press (k from 20 to 29), and
// each following reel (steps + a) cells' time after its left neighbour's order took effect,
// steps being what the neighbour still had to pass and a from 5 to 7.
float FirstStopDelay(int32_t k);
float NextStopDelay(int32_t steps, int32_t a);

// Where a machine's reels rest after their nudges: the drawn stop minus the nudge, on the strip.
Stops FinalStops(const std::array<int32_t, REELS>& reel_index,
                 const std::array<int32_t, REELS>& reel_adjust,
                 const std::array<std::vector<int32_t>, REELS>& strips);

// The rating question after a paid spin, `n` drawn from 0 to 99: never once the player has
// agreed to rate nor in the first 31 spins; then 3 in 100, or 10 in 100 for a win of five bets
// or more.
bool IsReviewAsked(int32_t n, bool is_reviewed, int32_t spin_count, int64_t win, int32_t bet);

// A stored counter's next value; a damaged value at the limit stays there rather than wrapping.
int32_t AddCount(int32_t count, int32_t change);
int64_t AddCount(int64_t count, int64_t change);

}  // namespace kestrune
