#pragma once

#include <array>
#include <cstdint>

#include "engine/spin_inline.hpp"

namespace kestrune {

// The production generator: xoshiro256** (fast, 256-bit state, 2^128 jumps give independent
// streams). Range is unbiased (Lemire's multiply-and-reject).
class Xoshiro256 {
  public:
    // A generator whose state is spread from one 64-bit seed.
    explicit Xoshiro256(uint64_t seed);

    // Seeded from the operating system's entropy.
    static Xoshiro256 FromOs();

    KESTRUNE_SPIN_INLINE uint64_t Next() {
        const uint64_t result = Rotl(_state[1] * 5, 7) * 9;
        const uint64_t t = _state[1] << 17;
        _state[2] ^= _state[0];
        _state[3] ^= _state[1];
        _state[1] ^= _state[2];
        _state[0] ^= _state[3];
        _state[2] ^= t;
        _state[3] = Rotl(_state[3], 45);
        return result;
    }

    // Uniform integer a <= x < b; a when the range is empty.
    KESTRUNE_SPIN_INLINE int32_t Range(int32_t a, int32_t b) {
        if (b <= a) return a;
        const auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
        uint64_t product = (Next() >> 32) * span;
        auto low = static_cast<uint32_t>(product);
        if (low < span) {
            const uint32_t threshold = (0u - span) % span;
            while (low < threshold) {
                product = (Next() >> 32) * span;
                low = static_cast<uint32_t>(product);
            }
        }
        return static_cast<int32_t>(a + static_cast<int64_t>(product >> 32));
    }

    // Uniform real a <= x < b, 24 random bits.
    float Real(float a, float b) {
        const float unit = static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f);
        return a + (b - a) * unit;
    }

    // Moves 2^128 draws ahead: stream i of a seed is the seed's generator jumped i times.
    void Jump();

  private:
    static constexpr uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::array<uint64_t, 4> _state{};
};

}  // namespace kestrune
