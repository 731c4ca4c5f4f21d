/*
 * Stateless arithmetic for the spin cycle: cost, bet step, stop delays, resting stops, the rating
 * question and counters. Bad bet indexes fall back to the lowest step, and counters saturate.
 */
#include "play/spin/spin_rules.hpp"

#include <algorithm>
#include <limits>

#include "engine/bet_ladder.hpp"

namespace kestrune {

int64_t Stake(int32_t bet, int32_t machines) {
    // Widened before the multiplication, so the product is formed in 64 bits.
    return static_cast<int64_t>(bet) * machines;
}

bool CanPay(int64_t credit, int64_t stake) {
    return credit >= 1 && credit >= stake;
}

int32_t BetIndexOnLadder(int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(BET.size()) ? index : 0;
}

int32_t StepBetIndex(int32_t index, int32_t step) {
    const auto last = static_cast<int32_t>(BET.size()) - 1;
    return std::clamp(BetIndexOnLadder(index) + step, 0, last);
}

float FirstStopDelay(int32_t k) {
    // For example, k = 20 gives 0.6 s.
    return static_cast<float>(k) * ITEM_TIME;
}

float NextStopDelay(int32_t steps, int32_t a) {
    return static_cast<float>(steps + a) * ITEM_TIME;
}

Stops FinalStops(const std::array<int32_t, REELS>& reel_index,
                 const std::array<int32_t, REELS>& reel_adjust,
                 const std::array<std::vector<int32_t>, REELS>& strips) {
    Stops stops{};
    for (std::size_t r = 0; r < REELS; ++r) {
        const auto n = static_cast<int32_t>(strips[r].size());
        // In C++ % keeps the sign, hence the second wrap below: stop 0 with nudge 1 on a strip of
        // 20 gives -1, then 19. An empty strip leaves the value unwrapped.
        const int32_t centre = reel_index[r] - reel_adjust[r];
        // A slide up from the strip's first entry rests on its last one.
        stops[r] = n > 0 ? ((centre % n) + n) % n : centre;
    }
    return stops;
}

bool IsReviewAsked(int32_t n, bool is_reviewed, int32_t spin_count, int64_t win, int32_t bet) {
    if (is_reviewed || spin_count <= 30) return false;
    if (n < 3) return true;
    // Whole division drops the remainder: at bet 10 a win of 49 counts as 4 bets and 50 as 5. The
    // test of bet comes first to avoid dividing by zero.
    return n <= 9 && bet > 0 && win / bet >= 5;
}

int32_t AddCount(int32_t count, int32_t change) {
    int32_t sum = 0;
    if (!__builtin_add_overflow(count, change, &sum)) return sum;
    // A sum can only overflow in the direction of the change, so its sign picks the limit.
    return change > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

int64_t AddCount(int64_t count, int64_t change) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(count, change, &sum)) return sum;
    return change > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace kestrune
