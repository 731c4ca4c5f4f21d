#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/xoshiro256.hpp"
#include "session/game_random.hpp"

namespace kestrune::testing {

// Every draw of the game in order: each Range(a, b) takes the next scripted value, and once the
// script is used up the draws come from a seeded generator, so a test scripts only the draws it
// cares about (and one that scripts none plays as the game seeded with `seed` does). A scripted
// draw asked with other bounds, or a value outside them, is written to `mismatches` (the test
// checks it is empty). Real() does the same from its own list.
class ScriptedGameRandom final : public GameRandom {
  public:
    struct Draw {
        int32_t a = 0;
        int32_t b = 0;
        int32_t value = 0;
    };

    explicit ScriptedGameRandom(std::uint64_t seed = 1) : _fallback(seed) {}
    explicit ScriptedGameRandom(std::vector<Draw> draws, std::uint64_t seed = 1)
        : _draws(draws.begin(), draws.end()), _fallback(seed) {}
    void Script(std::vector<Draw> draws);
    void ScriptReal(float value) { _reals.push_back(value); }

    int32_t Range(int32_t a, int32_t b) override;
    float Real(float a, float b) override;

    std::size_t Pending() const { return _draws.size(); }
    // Every scripted draw was taken, each with its bounds, and no draw came after them: the
    // exact order of the draws a spin makes.
    bool Finished() const { return _draws.empty() && mismatches.empty() && _unscripted == 0; }
    std::vector<std::string> mismatches;
    int64_t range_calls = 0;

  private:
    std::deque<Draw> _draws;
    std::deque<float> _reals;
    int64_t _unscripted = 0;  // Range draws past the script
    Xoshiro256 _fallback;
};

}  // namespace kestrune::testing
