#pragma once

#include <concepts>
#include <cstdint>

namespace kestrune {

// What the outcome drawing needs of a generator: Range(a, b) gives a uniform integer with
// a <= x < b. The drawing is a template on the generator, so the production one is called
// directly and a test can script every draw.
template <class R>
concept RandomSource = requires(R& random, int32_t a, int32_t b) {
    { random.Range(a, b) } -> std::convertible_to<int32_t>;
};

}  // namespace kestrune
