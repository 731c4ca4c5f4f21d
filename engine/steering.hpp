#pragma once

#include <cstdint>

#include "engine/machine_tables.hpp"
#include "engine/random_source.hpp"
#include "engine/spin_inline.hpp"
#include "engine/spin_state.hpp"
#include "engine/stored_stops.hpp"

namespace kestrune {

// Each theme's steering of the stop draw: keeps wilds, multipliers and top sevens off the
// window unless a draw under the luck percentage lb lets them through. The draws are made in
// exactly this order; a change of order changes every replayed spin.
// The lengths of a theme's three strips, as the draws use them.
using StripLengths = std::array<int32_t, 3>;

KESTRUNE_SPIN_INLINE StripLengths LengthsOf(const MachineTables& tables) {
    return {static_cast<int32_t>(tables.REEL[0].size()),
            static_cast<int32_t>(tables.REEL[1].size()),
            static_cast<int32_t>(tables.REEL[2].size())};
}

namespace steering {

// x5 ignores luck: it redraws stops that show a wild, and keeps reel 2's wild away whenever
// reel 0 or reel 1 still shows one.
template <RandomSource R>
KESTRUNE_SPIN_INLINE Stops X5(const StripLengths& lengths, R& random) {
    const int32_t L0 = lengths[0], L1 = lengths[1], L2 = lengths[2];
    const auto reel0_wild = [](int32_t s) { return s >= 16 && s <= 18; };
    Stops s{};
    s[0] = random.Range(0, L0);
    if (reel0_wild(s[0])) s[0] = random.Range(0, L0);
    s[1] = random.Range(0, L1);
    if (s[1] == 2) s[1] = random.Range(0, L1);
    s[2] = random.Range(0, L2);
    if (reel0_wild(s[0]) || s[1] == 2) {
        s[2] = random.Range(0, L2 - 3);
        if (s[2] > 15) s[2] += 3;
    }
    return s;
}

template <RandomSource R>
KESTRUNE_SPIN_INLINE Stops X2345(const StripLengths& lengths, int32_t lb, R& random) {
    const int32_t L0 = lengths[0], L1 = lengths[1], L2 = lengths[2];
    const int32_t P = 2 * lb;
    Stops s{};
    if (random.Range(0, 100) < P) {
        s[0] = random.Range(0, L0);
    } else {
        s[0] = random.Range(0, L0 - 3);  // skips 9 to 11 around the wild at 10
        if (s[0] > 8) s[0] += 3;
    }
    if (random.Range(0, 100) < lb) {
        s[1] = random.Range(0, L1);
    } else {
        const int32_t d = random.Range(0, L1 - 6);  // skips the multipliers at 4-6 and 12-14
        s[1] = d <= 3 ? d : (d <= 8 ? d + 3 : d + 6);
    }
    if (random.Range(0, 100) < P) {
        s[2] = random.Range(0, L2);
    } else {
        s[2] = random.Range(0, L2 - 3);  // skips 3 to 5 around the wild at 4
        if (s[2] > 2) s[2] += 3;
        // Symbols stand on even indexes: mostly move reel 2 off reel 0's parity (one stop on,
        // from the last to the first: s[2] < L2, so no division). The move is chosen, not
        // branched to: a third of the spins make it, unforeseeably.
        const bool move = AllTrue(random.Range(0, 100) <= 69, s[2] % 2 == s[0] % 2);
        const int32_t next = s[2] + 1 == L2 ? 0 : s[2] + 1;
        s[2] = move ? next : s[2];
    }
    return s;
}

// The wild sits at index 0: stops 2 to L - 2 keep it out of the window.
template <RandomSource R>
KESTRUNE_SPIN_INLINE int32_t AwayFromWild(int32_t length, int32_t lb, R& random) {
    if (random.Range(0, 100) < lb) return random.Range(0, length);
    return random.Range(2, length - 1);
}

template <RandomSource R>
KESTRUNE_SPIN_INLINE Stops Triple(const StripLengths& lengths, int32_t lb, R& random) {
    // A braced list is evaluated left to right: reel 0 is drawn first.
    return {AwayFromWild(lengths[0], lb, random), AwayFromWild(lengths[1], lb, random),
            AwayFromWild(lengths[2], lb, random)};
}

template <RandomSource R>
KESTRUNE_SPIN_INLINE Stops Triple9(const StripLengths& lengths, int32_t lb, R& random) {
    const int32_t L2 = lengths[2];
    Stops s{};
    s[0] = AwayFromWild(lengths[0], lb, random);
    s[1] = AwayFromWild(lengths[1], lb, random);
    if (random.Range(0, 100) < lb) {
        s[2] = random.Range(0, L2);
    } else {
        s[2] = random.Range(2, L2 - 1);
        if (lb <= 49 && random.Range(0, 100) <= 4 && s[2] % 2 == s[0] % 2) {
            const int32_t step = s[2] >= s[0] ? 1 : -1;
            s[2] = (s[2] + step + L2) % L2;
        }
    }
    return s;
}

// An even index: a symbol, possibly the wild at 0.
template <RandomSource R>
KESTRUNE_SPIN_INLINE int32_t EvenStop(int32_t length, R& random) {
    return 2 * random.Range(0, length / 2);
}

template <RandomSource R>
KESTRUNE_SPIN_INLINE Stops BigBonus(const StripLengths& lengths, int32_t lb, R& random) {
    const int32_t L0 = lengths[0], L1 = lengths[1], L2 = lengths[2];
    Stops s{};
    if (random.Range(0, 100) < lb) {
        s[0] = EvenStop(L0, random);
    } else {
        s[0] = random.Range(0, L0);
        if (s[0] == 0) s[0] = random.Range(0, L0);
    }
    if (random.Range(0, 100) < lb) {
        s[1] = EvenStop(L1, random);
        if (s[1] != 0 && s[0] != 0) s[1] = EvenStop(L1, random);
    } else {
        s[1] = random.Range(0, L1);
        if (s[1] == 0) s[1] = random.Range(0, L1);
    }
    if (random.Range(0, 100) < lb) {
        s[2] = EvenStop(L2, random);
        if (s[2] != 0 && s[1] != 0 && s[0] != 0) s[2] = EvenStop(L2, random);
    } else {
        s[2] = random.Range(0, L2);
    }
    return s;
}

// The first spin ever on bigbonus shows its wild on the centre row of exactly one reel.
template <RandomSource R>
KESTRUNE_SPIN_INLINE Stops BigBonusFirstSpin(R& random) {
    Stops s{};
    s[0] = 2 * random.Range(0, 6);
    if (s[0] > 3) s[0] += 2;
    const int32_t raw = s[0] == 0 ? 2 * random.Range(1, 5) : 2 * random.Range(0, 5);
    constexpr std::array<int32_t, 5> REEL1 = {0, 4, 6, 10, 12};
    s[1] = REEL1[static_cast<size_t>(raw / 2)];
    if (s[0] != 0 && s[1] != 0) {
        s[2] = 0;
    } else {
        s[2] = 2 * random.Range(1, 5);
        if (s[2] > 5) s[2] += 2;
    }
    return s;
}

// The wheel value of a bigbonus spin: a value above 5 is drawn once more.
template <RandomSource R>
KESTRUNE_SPIN_INLINE void BonusWheel(MachineTables& tables, SpinState& state, R& random) {
    const auto n = static_cast<int32_t>(tables.BONUS.size());
    if (n == 0) return;
    int32_t b = random.Range(0, n);
    if (tables.BONUS[static_cast<size_t>(b)] > 5) b = random.Range(0, n);
    state.bonus_index = b;
    tables.MULTIPLE = tables.BONUS[static_cast<size_t>(b)];
}

// The wild cherry at 0: stops 1 to L - 1 keep it off the centre, 2 to L - 2 out of the window.
// Each reel's draw is a function of its own, not a lambda: the compiler kept a lambda apart, and
// the generator's state went through memory at every call.
template <RandomSource R>
KESTRUNE_SPIN_INLINE int32_t WildCherryReel(int32_t L, int32_t lb, R& random) {
    if (random.Range(0, 100) < lb) return random.Range(0, L);
    const int32_t c = random.Range(0, 100);
    return c < 40 ? random.Range(2, L - 1) : random.Range(1, L);
}

template <RandomSource R>
KESTRUNE_SPIN_INLINE Stops WildCherry(const StripLengths& lengths, int32_t lb, R& random) {
    // A braced list is evaluated left to right: reel 0 is drawn first.
    return {WildCherryReel(lengths[0], lb, random), WildCherryReel(lengths[1], lb, random),
            WildCherryReel(lengths[2], lb, random)};
}

// A lucky draw that is sometimes pulled onto an even index (a symbol); otherwise stops 2 to
// L - 2 keep the seven at 0 out of the window.
template <RandomSource R>
KESTRUNE_SPIN_INLINE int32_t RwbReel(int32_t L, int32_t lb, R& random) {
    if (random.Range(0, 100) < lb) {
        const int32_t s = random.Range(0, L);
        return random.Range(0, 100) < 25 ? s - s % 2 : s;
    }
    return random.Range(2, L - 1);
}

template <RandomSource R>
KESTRUNE_SPIN_INLINE Stops Rwb(const StripLengths& lengths, int32_t lb, R& random) {
    return {RwbReel(lengths[0], lb, random), RwbReel(lengths[1], lb, random),
            RwbReel(lengths[2], lb, random)};
}

// Without luck no reel stops on index 8 (the cherry on reels 0 and 1, the multiplier on 2).
template <RandomSource R>
KESTRUNE_SPIN_INLINE int32_t X50Reel(int32_t L, int32_t lb, int32_t even_below, R& random) {
    if (random.Range(0, 100) < lb) {
        const int32_t s = random.Range(0, L);
        return random.Range(0, 100) < even_below ? s - s % 2 : s;
    }
    const int32_t s = random.Range(0, L - 1);
    return s > 7 ? s + 1 : s;
}

template <RandomSource R>
KESTRUNE_SPIN_INLINE Stops X50(const StripLengths& lengths, int32_t lb, int32_t even_below,
                               R& random) {
    return {X50Reel(lengths[0], lb, even_below, random),
            X50Reel(lengths[1], lb, even_below, random),
            X50Reel(lengths[2], lb, even_below, random)};
}

}  // namespace steering

// Algorithm of theme T: replaces the uniform stops, and on bigbonus draws the wheel value into
// bonus_index and MULTIPLE.
template <Theme T, RandomSource R>
KESTRUNE_SPIN_INLINE Stops SteerStops(MachineTables& tables, SpinState& state,
                                      const StripLengths& lengths, const Stops& uniform, int32_t lb,
                                      int32_t theme_spin_count, R& random) {
    if constexpr (T == Theme::x5) {
        return steering::X5(lengths, random);
    } else if constexpr (T == Theme::x2345) {
        return steering::X2345(lengths, lb, random);
    } else if constexpr (T == Theme::triple || T == Theme::deluxe || T == Theme::tripledouble) {
        return steering::Triple(lengths, lb, random);
    } else if constexpr (T == Theme::triple9) {
        return steering::Triple9(lengths, lb, random);
    } else if constexpr (T == Theme::bigbonus) {
        const Stops s = theme_spin_count != 0 ? steering::BigBonus(lengths, lb, random)
                                              : steering::BigBonusFirstSpin(random);
        steering::BonusWheel(tables, state, random);
        return s;
    } else if constexpr (T == Theme::wildcherry) {
        return steering::WildCherry(lengths, lb, random);
    } else if constexpr (T == Theme::rwb) {
        return steering::Rwb(lengths, lb, random);
    } else if constexpr (T == Theme::x50) {
        return steering::X50(lengths, lb, 25, random);
    } else if constexpr (T == Theme::x100) {
        return steering::X50(lengths, lb, 15, random);
    } else {
        // x10, triplex4 and american are not steered: the uniform draw stands.
        return uniform;
    }
}

}  // namespace kestrune
