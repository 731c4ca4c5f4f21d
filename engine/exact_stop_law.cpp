/*
 * Works out, without sampling, how likely each stop of a machine's three reels is under a theme's
 * steering. Small helpers build, mix, shift and redraw distributions; the constructor composes
 * them, per theme, into one law for reel 0 and lists of laws for reels 1 and 2 that may depend on
 * the earlier stops. Reel1 and Reel2 pick the law for given stops, and Joint multiplies the three
 * together. The order in which the constructor appends laws has to match the indexing in those
 * lookups.
 */
#include "engine/exact_stop_law.hpp"

#include <algorithm>

namespace kestrune {

namespace {

using Dist = StopLaw::Dist;

// R(lo, hi) on a strip of n stops.
Dist Draw(int32_t n, int32_t lo, int32_t hi) {
    // Even an empty range needs lo to be a valid index of the strip, and hi, which is exclusive,
    // must not exceed n.
    Dist d(static_cast<size_t>(n), 0.0);
    if (hi <= lo) {
        d[static_cast<size_t>(lo)] = 1;  // an empty range gives its lower bound
        return d;
    }
    for (int32_t s = lo; s < hi; ++s)
        d[static_cast<size_t>(s)] = 1.0 / (hi - lo);
    return d;
}

// With probability p the first law, otherwise the second.
Dist Either(double p, const Dist& a, const Dist& b) {
    Dist d(a.size());
    for (size_t s = 0; s < a.size(); ++s)
        d[s] = p * a[s] + (1 - p) * b[s];
    return d;
}

// The law of a stop moved by `to` (each stop's probability carried to its new place).
template <class F>
Dist Moved(const Dist& from, F&& to) {
    Dist d(from.size(), 0.0);
    for (size_t s = 0; s < from.size(); ++s) {
        // Several stops may land on one place, so shares are added up. Skipping zero entries also
        // means `to` is never asked about impossible stops: Even doubles s, which would run past
        // the strip for its upper half.
        if (from[s] != 0) d[static_cast<size_t>(to(static_cast<int32_t>(s)))] += from[s];
    }
    return d;
}

// A first draw `first`, drawn once more by `again` when it lands where `redraw` says.
template <class F>
Dist DrawnAgainWhen(const Dist& first, const Dist& again, F&& redraw) {
    Dist d(first.size(), 0.0);
    double share = 0;
    for (size_t s = 0; s < first.size(); ++s) {
        if (redraw(static_cast<int32_t>(s))) {
            share += first[s];
        } else {
            d[s] += first[s];
        }
    }
    // Only one redraw happens, so a rejected stop can still come up: with 20 equal stops and one
    // rejected, it keeps 1/20 x 1/20 = 1/400.
    for (size_t s = 0; s < d.size(); ++s)
        d[s] += share * again[s];
    return d;
}

// With probability p a stop is pulled back onto the even index at or below it.
Dist PulledEven(const Dist& from, double p) {
    Dist d(from.size(), 0.0);
    for (size_t s = 0; s < from.size(); ++s) {
        // An even stop gets both parts back and is unchanged; with p = 0.25, stop 5 gives a
        // quarter of its share to stop 4.
        d[s - s % 2] += p * from[s];
        d[s] += (1 - p) * from[s];
    }
    return d;
}

// 2 * R(0, n / 2): an even stop.
Dist Even(int32_t n) {
    // n / 2 rounds down, so on an odd strip the last even index is never drawn: n = 23 gives 0 to
    // 20.
    return Moved(Draw(n, 0, n / 2), [](int32_t s) { return 2 * s; });
}

}  // namespace

double ChanceBelow(int32_t threshold, int32_t n) {
    // The clamp lets callers pass thresholds beyond n, such as 2 * lb = 120 out of 100, which
    // counts as certain.
    return static_cast<double>(std::clamp(threshold, 0, n)) / n;
}

StopLaw::StopLaw(const MachineTables& tables, Theme theme, int32_t lb) {
    for (size_t r = 0; r < 3; ++r)
        _lengths[r] = static_cast<int32_t>(tables.REEL[r].size());
    const int32_t L0 = _lengths[0], L1 = _lengths[1], L2 = _lengths[2];
    const double lucky = ChanceBelow(lb, 100);
    // Stops 2 to L - 2 keep the wild at index 0 out of the window.
    const auto away_from_wild = [&](int32_t n) {
        return Either(lucky, Draw(n, 0, n), Draw(n, 2, n - 1));
    };

    switch (theme) {
        case Theme::x5: {
            const auto wild0 = [](int32_t s) { return s >= 16 && s <= 18; };
            _reel0 = DrawnAgainWhen(Draw(L0, 0, L0), Draw(L0, 0, L0), wild0);
            _reel1 = {
                DrawnAgainWhen(Draw(L1, 0, L1), Draw(L1, 0, L1), [](int32_t s) { return s == 2; })};
            // Reel 2 is drawn and then, while reel 0 or reel 1 shows a wild, drawn again from
            // R(0, L2 - 3) with the stops above 15 moved up by three.
            const Dist kept_away =
                Moved(Draw(L2, 0, L2 - 3), [](int32_t s) { return s > 15 ? s + 3 : s; });
            // Laws go in with s0 outside and s1 inside, the order Reel2 expects for mode 2. The
            // stops tested are the final ones, after any redraw. In kept_away 15 stays and 16
            // becomes 19, so 16 to 18 cannot occur.
            _reel2_by = 2;
            for (int32_t s0 = 0; s0 < L0; ++s0) {
                for (int32_t s1 = 0; s1 < L1; ++s1) {
                    _reel2.push_back(wild0(s0) || s1 == 2 ? kept_away : Draw(L2, 0, L2));
                }
            }
            break;
        }
        case Theme::x2345: {
            const double lucky_outer = ChanceBelow(2 * lb, 100);
            _reel0 =
                Either(lucky_outer, Draw(L0, 0, L0),
                       Moved(Draw(L0, 0, L0 - 3), [](int32_t s) { return s > 8 ? s + 3 : s; }));
            // Two gaps are cut from the unlucky draw: 3 stays, 4 becomes 7, 8 becomes 11 and 9
            // becomes 15, so 4 to 6 and 12 to 14 are left out.
            _reel1 = {Either(lucky, Draw(L1, 0, L1), Moved(Draw(L1, 0, L1 - 6), [](int32_t d) {
                                 return d <= 3 ? d : (d <= 8 ? d + 3 : d + 6);
                             }))};
            const Dist skipped =
                Moved(Draw(L2, 0, L2 - 3), [](int32_t s) { return s > 2 ? s + 3 : s; });
            const double moves = ChanceBelow(70, 100);  // R(0, 100) <= 69
            _reel2_by = 1;
            for (int32_t s0 = 0; s0 < L0; ++s0) {
                // Mostly moved off reel 0's parity: R(0, 100) <= 69 moves a stop of the same
                // parity.
                Dist parity(static_cast<size_t>(L2), 0.0);
                for (int32_t s = 0; s < L2; ++s) {
                    const double p = skipped[static_cast<size_t>(s)];
                    if (s % 2 == s0 % 2) {
                        // The step wraps from the last stop to 0. It comes after the skip of 3 to
                        // 5, so stop 2 can still move onto 3 when s0 is even.
                        parity[static_cast<size_t>((s + 1) % L2)] += moves * p;
                        parity[static_cast<size_t>(s)] += (1 - moves) * p;
                    } else {
                        parity[static_cast<size_t>(s)] += p;
                    }
                }
                _reel2.push_back(Either(lucky_outer, Draw(L2, 0, L2), parity));
            }
            break;
        }
        case Theme::triple:
        case Theme::deluxe:
        case Theme::tripledouble:
            _reel0 = away_from_wild(L0);
            _reel1 = {away_from_wild(L1)};
            _reel2 = {away_from_wild(L2)};
            break;
        case Theme::triple9: {
            _reel0 = away_from_wild(L0);
            _reel1 = {away_from_wild(L1)};
            const Dist unlucky = Draw(L2, 2, L2 - 1);
            const double steps = ChanceBelow(5, 100);  // R(0, 100) <= 4
            _reel2_by = 1;
            for (int32_t s0 = 0; s0 < L0; ++s0) {
                Dist stepped(static_cast<size_t>(L2), 0.0);
                for (int32_t s = 0; s < L2; ++s) {
                    const double p = unlucky[static_cast<size_t>(s)];
                    if (lb <= 49 && s % 2 == s0 % 2) {
                        // A matching stop steps away from s0, upwards when equal: with s0 = 6, 8
                        // goes to 9 and 4 to 3. Adding L2 keeps the index from going negative at s
                        // = 0, which the loop visits even though its probability is zero.
                        const int32_t to = (s + (s >= s0 ? 1 : -1) + L2) % L2;
                        stepped[static_cast<size_t>(to)] += steps * p;
                        stepped[static_cast<size_t>(s)] += (1 - steps) * p;
                    } else {
                        stepped[static_cast<size_t>(s)] += p;
                    }
                }
                _reel2.push_back(Either(lucky, Draw(L2, 0, L2), stepped));
            }
            break;
        }
        case Theme::bigbonus: {
            const auto not_wild = [](int32_t n) {
                return DrawnAgainWhen(Draw(n, 0, n), Draw(n, 0, n),
                                      [](int32_t s) { return s == 0; });
            };
            const auto even_again = [](int32_t n, bool again) {
                const Dist first = Even(n);
                // Drawing again on anything but 0 favours stop 0: with ten even stops its chance
                // rises from 0.1 to 0.1 + 0.9 x 0.1 = 0.19.
                return again ? DrawnAgainWhen(first, first, [](int32_t s) { return s != 0; })
                             : first;
            };
            _reel0 = Either(lucky, Even(L0), not_wild(L0));
            // Entry 0 serves s0 = 0 and entry 1 any other stop, as Reel1 looks them up.
            _reel1 = {Either(lucky, even_again(L1, false), not_wild(L1)),
                      Either(lucky, even_again(L1, true), not_wild(L1))};
            _reel2_by = 2;
            for (int32_t s0 = 0; s0 < L0; ++s0) {
                for (int32_t s1 = 0; s1 < L1; ++s1) {
                    _reel2.push_back(
                        Either(lucky, even_again(L2, s0 != 0 && s1 != 0), Draw(L2, 0, L2)));
                }
            }
            break;
        }
        case Theme::wildcherry: {
            const double near = ChanceBelow(40, 100);
            const auto reel = [&](int32_t n) {
                // Neither unlucky range includes index 0, so only the lucky draw can stop there.
                return Either(lucky, Draw(n, 0, n), Either(near, Draw(n, 2, n - 1), Draw(n, 1, n)));
            };
            _reel0 = reel(L0);
            _reel1 = {reel(L1)};
            _reel2 = {reel(L2)};
            break;
        }
        case Theme::rwb:
        case Theme::x50:
        case Theme::x100: {
            const int32_t even_below = theme == Theme::x100 ? 15 : 25;
            const auto reel = [&](int32_t n) {
                // Outside rwb the unlucky draw leaves out stop 8: 7 stays and 8 becomes 9.
                const Dist unlucky =
                    theme == Theme::rwb
                        ? Draw(n, 2, n - 1)
                        : Moved(Draw(n, 0, n - 1), [](int32_t s) { return s > 7 ? s + 1 : s; });
                return Either(lucky, PulledEven(Draw(n, 0, n), ChanceBelow(even_below, 100)),
                              unlucky);
            };
            _reel0 = reel(L0);
            _reel1 = {reel(L1)};
            _reel2 = {reel(L2)};
            break;
        }
        case Theme::x10:
        case Theme::triplex4:
        case Theme::american:
        default:
            // No steering here: lb has no effect and every stop of a reel is equally likely.
            _reel0 = Draw(L0, 0, L0);
            _reel1 = {Draw(L1, 0, L1)};
            _reel2 = {Draw(L2, 0, L2)};
            break;
    }
}

const StopLaw::Dist& StopLaw::Reel1(int32_t s0) const {
    // bigbonus keeps two laws: reel 0 at its wild or not.
    if (_reel1.size() == 2) return _reel1[s0 != 0 ? 1 : 0];
    return _reel1[0];
}

const StopLaw::Dist& StopLaw::Reel2(int32_t s0, int32_t s1) const {
    switch (_reel2_by) {
        case 1:
            return _reel2[static_cast<size_t>(s0)];
        case 2:
            return _reel2[static_cast<size_t>(s0 * _lengths[1] + s1)];
        default:
            return _reel2[0];
    }
}

std::vector<double> StopLaw::Joint() const {
    const auto L1 = static_cast<size_t>(_lengths[1]), L2 = static_cast<size_t>(_lengths[2]);
    std::vector<double> joint(_reel0.size() * L1 * L2, 0.0);
    for (size_t a = 0; a < _reel0.size(); ++a) {
        if (_reel0[a] == 0) continue;
        const Dist& d1 = Reel1(static_cast<int32_t>(a));
        for (size_t b = 0; b < L1; ++b) {
            // The joint entries start at zero, so an impossible stop needs no writing and its reel
            // 2 law is not looked up.
            if (d1[b] == 0) continue;
            const Dist& d2 = Reel2(static_cast<int32_t>(a), static_cast<int32_t>(b));
            const double p = _reel0[a] * d1[b];
            for (size_t c = 0; c < L2; ++c)
                joint[(a * L1 + b) * L2 + c] = p * d2[c];
        }
    }
    return joint;
}

}  // namespace kestrune
