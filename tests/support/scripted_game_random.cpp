/*
 * Serves a test's scripted draws first in, first out, from separate queues for integers and reals,
 * and turns to the seeded generator when a queue is empty.
 */
#include "tests/support/scripted_game_random.hpp"

namespace kestrune::testing {

void ScriptedGameRandom::Script(std::vector<Draw> draws) {
    _draws.insert(_draws.end(), draws.begin(), draws.end());
}

int32_t ScriptedGameRandom::Range(int32_t a, int32_t b) {
    ++range_calls;
    if (_draws.empty()) {
        ++_unscripted;
        return _fallback.Range(a, b);
    }
    const Draw draw = _draws.front();
    _draws.pop_front();
    // The upper bound is excluded: {0, 5, 5} is a mismatch even when Range(0, 5) asks for it.
    if (draw.a != a || draw.b != b || draw.value < a || draw.value >= b) {
        mismatches.push_back("scripted Range(" + std::to_string(draw.a) + ", " +
                             std::to_string(draw.b) + ") = " + std::to_string(draw.value) +
                             " met Range(" + std::to_string(a) + ", " + std::to_string(b) + ")");
        // The mismatched draw is already used up; the lower bound stands in for it.
        return a;
    }
    return draw.value;
}

float ScriptedGameRandom::Real(float a, float b) {
    if (_reals.empty()) return _fallback.Real(a, b);
    const float value = _reals.front();
    _reals.pop_front();
    return value;
}

}  // namespace kestrune::testing
