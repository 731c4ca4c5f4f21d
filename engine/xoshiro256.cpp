/*
 * Fills the generator's 256-bit state from one 64-bit seed or from the system's random device, and
 * moves a generator far ahead by combining states it passes through.
 */
#include "engine/xoshiro256.hpp"

#include <random>

namespace kestrune {

namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

Xoshiro256::Xoshiro256(uint64_t seed) {
    // SplitMix64 advances seed by reference, so the four words come out different and the state is
    // never all zero, which Next could not leave.
    for (auto& word : _state)
        word = SplitMix64(seed);
}

Xoshiro256 Xoshiro256::FromOs() {
    std::random_device device;
    const uint64_t seed = (static_cast<uint64_t>(device()) << 32) ^ device();
    return Xoshiro256(seed);
}

void Xoshiro256::Jump() {
    static constexpr std::array<uint64_t, 4> JUMP = {0x180ec6d33cfd0aba, 0xd5a61266f0c9392c,
                                                     0xa9582618e03fc9aa, 0x39abdc4529b1661c};
    std::array<uint64_t, 4> jumped{};
    for (uint64_t word : JUMP) {
        for (int b = 0; b < 64; ++b) {
            if (word & (uint64_t{1} << b)) {
                for (size_t i = 0; i < 4; ++i)
                    jumped[i] ^= _state[i];
            }
            // Steps on clear bits too, since each bit position stands for one draw.
            Next();
        }
    }
    _state = jumped;
}

}  // namespace kestrune
