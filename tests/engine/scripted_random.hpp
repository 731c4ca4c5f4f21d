#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

namespace kestrune::testing {

// One expected draw: Range(a, b) is called next and returns value.
struct Draw {
    int32_t a;
    int32_t b;
    int32_t value;
};

// Replays a script of draws and fails the test when a draw comes with other bounds than
// scripted, when a scripted value lies outside its range, or when the script runs out; so a test
// proves the exact order of the draws a spin makes.
class ScriptedRandom {
  public:
    ScriptedRandom(std::initializer_list<Draw> draws) : _draws(draws) {}
    explicit ScriptedRandom(std::vector<Draw> draws) : _draws(std::move(draws)) {}

    int32_t Range(int32_t a, int32_t b) {
        if (_next >= _draws.size()) {
            ADD_FAILURE() << "unscripted draw " << _next << ": Range(" << a << ", " << b << ")";
            return a;
        }
        const Draw& draw = _draws[_next];
        EXPECT_EQ(draw.a, a) << "draw " << _next << " lower bound";
        EXPECT_EQ(draw.b, b) << "draw " << _next << " upper bound";
        EXPECT_TRUE(draw.value >= a && draw.value < b)
            << "draw " << _next << ": " << draw.value << " outside [" << a << ", " << b << ")";
        ++_next;
        return draw.value;
    }

    bool Finished() const { return _next == _draws.size(); }
    size_t Used() const { return _next; }

  private:
    std::vector<Draw> _draws;
    size_t _next = 0;
};

}  // namespace kestrune::testing
