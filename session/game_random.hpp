#pragma once

#include <cstdint>

#include "engine/xoshiro256.hpp"

namespace kestrune {

// Every random draw of the game: the outcome of a spin, stop times, the wheel's delay, the
// review chance, sparks. An interface so that tests script each draw in order; the outcome
// drawing takes it as its random source.
class GameRandom {
  public:
    virtual ~GameRandom() = default;
    // A uniform integer a <= x < b.
    virtual int32_t Range(int32_t a, int32_t b) = 0;
    // A uniform real a <= x < b.
    virtual float Real(float a, float b) = 0;
};

// The production generator, seeded from the operating system or from --seed.
class SeededRandom final : public GameRandom {
  public:
    explicit SeededRandom(Xoshiro256 generator) : _generator(generator) {}
    int32_t Range(int32_t a, int32_t b) override { return _generator.Range(a, b); }
    float Real(float a, float b) override { return _generator.Real(a, b); }

  private:
    Xoshiro256 _generator;
};

}  // namespace kestrune
