#pragma once

// The small steps of a spin (each draw, the steering, a window, the line tables) are compiled
// into the spin itself: the generator's state then stays in registers from the first draw to the
// last, where a call between two draws would send it through memory.
#if defined(__GNUC__) || defined(__clang__)
#define KESTRUNE_SPIN_INLINE [[gnu::always_inline]] inline
// The same for a lambda, written after its parameters: a lambda is otherwise free to stay a
// call of its own.
#define KESTRUNE_SPIN_LAMBDA __attribute__((always_inline))
#else
#define KESTRUNE_SPIN_INLINE inline
#define KESTRUNE_SPIN_LAMBDA
#endif

namespace kestrune {

// Conditions tested all at once, without a branch between them: where one of them is common and
// unforeseeable, a branch on it costs more than testing the rest.
template <class... Conditions>
constexpr bool AllTrue(Conditions... conditions) {
    return (static_cast<unsigned>(static_cast<bool>(conditions)) & ...) != 0;
}

template <class... Conditions>
constexpr bool AnyTrue(Conditions... conditions) {
    return (static_cast<unsigned>(static_cast<bool>(conditions)) | ...) != 0;
}

}  // namespace kestrune
