/*
 * Computes win / stake for one theme by enumeration instead of simulation. LawOf turns a theme,
 * its tables and a luck percentage into a StopLaw, and Expect walks the stop triples of that law
 * and weighs a function of each. Pays supplies the win at given stops and caches it, while
 * ExactReturn wraps the theme's after-win changes around that lookup. Pays keeps a single loaded
 * state that its lookups overwrite, and its cache knows only the stops, so a change to the tables
 * has to be followed by Forget.
 */
#pragma once

// An exact computation of every machine's return, written apart from the engine's exact sheet so
// that each checks the other: each machine's stop draw is written as probabilities over the
// strips (not by replaying the draw code), then the pay of every stop combination is weighed,
// after-win changes included. Pays come from the rule chains (GetWin).

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "engine/stored_stops.hpp"
#include "engine/symbol_code.hpp"
#include "engine/win_evaluation.hpp"
#include "tests/engine/engine_fixture.hpp"

namespace kestrune::testing::reference {

using Dist = std::vector<double>;  // probability of each stop of one strip

// The stake behind each win computed here. ExactReturn divides by it at the end, so its result is
// a return per unit staked.
inline constexpr int32_t BET_50 = 50;

// Chance that a uniform draw from 0 to 99 falls below the threshold. The clamp matters for doubled
// luck: Below(2 * 80) is 1, not 1.6.
inline double Below(int32_t threshold) {
    return std::clamp(threshold, 0, 100) / 100.0;
}

// Covers lo up to but not including hi, and leaves the other stops at zero. An empty interval
// gives all zeros, which is no longer a distribution.
inline Dist Uniform(int32_t length, int32_t lo, int32_t hi) {
    Dist d(static_cast<size_t>(length), 0.0);
    for (int32_t s = lo; s < hi; ++s)
        d[static_cast<size_t>(s)] = 1.0 / (hi - lo);
    return d;
}

// Takes a with probability p and b otherwise. Both must have the same length, because the size of
// a drives the loop.
inline Dist Mix(double p, const Dist& a, const Dist& b) {
    Dist d(a.size());
    for (size_t s = 0; s < a.size(); ++s)
        d[s] = p * a[s] + (1 - p) * b[s];
    return d;
}

// A uniform stop drawn once more when it lands in `again`.
inline Dist RedrawnWhen(int32_t length, const std::vector<int32_t>& again) {
    // The second draw stands, so a stop in `again` keeps a small chance. With length 22 and three
    // such stops, each of them ends at 3/484 and each other stop at 1/22 + 3/484 = 25/484; 3 x 3 +
    // 19 x 25 = 484. The zeroing must come before the share is added, or that chance would be
    // lost.
    Dist d = Uniform(length, 0, length);
    const double share = static_cast<double>(again.size()) / length;
    for (int32_t s : again)
        d[static_cast<size_t>(s)] = 0;
    for (double& p : d)
        p += share / length;
    return d;
}

// A uniform stop pulled onto the even index below it with probability `even`.
inline Dist PulledEven(int32_t length, double even) {
    // With `even` at 0.25, stop 7 keeps 0.75 / length and stop 6 rises to 1.25 / length. An odd
    // stop is at least 1, so s - 1 stays on the strip.
    Dist d(static_cast<size_t>(length), 0.0);
    for (int32_t s = 0; s < length; ++s) {
        const double p = 1.0 / length;
        if (s % 2 == 1) {
            d[static_cast<size_t>(s)] += (1 - even) * p;
            d[static_cast<size_t>(s - 1)] += even * p;
        } else {
            d[static_cast<size_t>(s)] += p;
        }
    }
    return d;
}

// An even stop; when `again` a non-zero one is drawn once more.
inline Dist EvenStop(int32_t length, bool again) {
    // Only the h = length / 2 even stops can come up, and index e stands for stop 2 * e.
    const int32_t h = length / 2;
    Dist d(static_cast<size_t>(length), 0.0);
    for (int32_t e = 0; e < h; ++e) {
        const double first = 1.0 / h;
        // A first draw of stop 0 is kept, while the share of any other is spread over all h even
        // stops. With length 32, stop 0 gets 1/16 + 15/256 = 31/256 and each other even stop
        // 15/256.
        if (again && e != 0) {
            for (int32_t f = 0; f < h; ++f)
                d[static_cast<size_t>(2 * f)] += first / h;
        } else {
            d[static_cast<size_t>(2 * e)] += first;
        }
    }
    return d;
}

// The joint law of the three stops: reel 1 may depend on reel 0, reel 2 on both.
struct StopLaw {
    // Each function returns a whole distribution given the stops already fixed, so the chance of a
    // triple is the product of one entry from each.
    std::function<Dist()> reel0;
    std::function<Dist(int32_t s0)> reel1;
    std::function<Dist(int32_t s0, int32_t s1)> reel2;
};

// The closures hold copies of the distributions, so the law outlives the local vectors it was
// built from.
inline StopLaw Independent(Dist d0, Dist d1, Dist d2) {
    return {[d0] { return d0; }, [d1](int32_t) { return d1; },
            [d2](int32_t, int32_t) { return d2; }};
}

// Gives the law of the stops after steering and before any after-win change. In most steered
// themes a reel is lucky with probability lb / 100 and then follows a more generous distribution.
// The returned closures must capture by value, since L and the local helpers hold references that
// end with this call.
inline StopLaw LawOf(Theme theme, const MachineTables& t, int32_t lb) {
    const auto L = [&](size_t r) { return static_cast<int32_t>(t.REEL[r].size()); };
    const double pl = Below(lb);
    const auto away = [&](size_t r) {  // the wild at 0 kept out of the window without luck
        // Stops 1 and length - 1 are left out along with 0, because either would show index 0 in a
        // row next to the centre.
        return Mix(pl, Uniform(L(r), 0, L(r)), Uniform(L(r), 2, L(r) - 1));
    };
    switch (theme) {
        case Theme::x5: {
            const Dist d0 = RedrawnWhen(L(0), {16, 17, 18});
            const Dist d1 = RedrawnWhen(L(1), {2});
            const int32_t n = L(2);
            return {[d0] { return d0; }, [d1](int32_t) { return d1; },
                    [n](int32_t s0, int32_t s1) {
                        // The stops tested here are the final ones, so a wild that comes back on
                        // the redraw of reel 0 or 1 still steers reel 2.
                        if ((s0 < 16 || s0 > 18) && s1 != 2) return Uniform(n, 0, n);
                        // With n = 22 this puts 1/19 on stops 0 to 18. The loops below empty 16 to
                        // 18 and give 1/19 to 19, 20 and 21, so 19 stops share the whole
                        // probability.
                        Dist d = Uniform(n, 0, n - 3);  // 0..15 and 19..21
                        for (int32_t s = 16; s < 19; ++s)
                            d[static_cast<size_t>(s)] = 0;
                        for (int32_t s = 19; s < n; ++s)
                            d[static_cast<size_t>(s)] = 1.0 / (n - 3);
                        return d;
                    }};
        }
        case Theme::x2345: {
            // Reels 0 and 2 are lucky at twice the percentage, reel 1 at the plain one.
            const double p2 = Below(2 * lb);
            const auto skipping = [](int32_t n, std::vector<int32_t> skipped) {
                // The stops left share the probability equally. A stop listed twice would make the
                // divisor too small and the sum exceed 1.
                Dist d(static_cast<size_t>(n), 1.0 / (n - static_cast<int32_t>(skipped.size())));
                for (int32_t s : skipped)
                    d[static_cast<size_t>(s)] = 0;
                return d;
            };
            const Dist d0 = Mix(p2, Uniform(L(0), 0, L(0)), skipping(L(0), {9, 10, 11}));
            const Dist d1 = Mix(pl, Uniform(L(1), 0, L(1)), skipping(L(1), {4, 5, 6, 12, 13, 14}));
            const int32_t n = L(2);
            const Dist base2 = skipping(n, {3, 4, 5});
            return {[d0] { return d0; }, [d1](int32_t) { return d1; },
                    [=](int32_t s0, int32_t) {
                        // The move reads base2 and writes a separate vector, so probability that
                        // has moved once is not moved again in the same pass.
                        Dist moved(static_cast<size_t>(n), 0.0);
                        for (int32_t s = 0; s < n; ++s) {
                            const double p = base2[static_cast<size_t>(s)];
                            // A stop of reel 0's parity goes one further with chance 0.7, wrapping
                            // at the end. This comes after the skipping, so with s0 even, stop 2
                            // can still move onto the skipped stop 3.
                            if (s % 2 == s0 % 2) {
                                moved[static_cast<size_t>((s + 1) % n)] += 0.7 * p;
                                moved[static_cast<size_t>(s)] += 0.3 * p;
                            } else {
                                moved[static_cast<size_t>(s)] += p;
                            }
                        }
                        return Mix(p2, Uniform(n, 0, n), moved);
                    }};
        }
        case Theme::triple:
        case Theme::deluxe:
        case Theme::tripledouble:
            return Independent(away(0), away(1), away(2));
        case Theme::triple9: {
            const int32_t n = L(2);
            const Dist d0 = away(0), d1 = away(1);
            return {[d0] { return d0; }, [d1](int32_t) { return d1; },
                    [=](int32_t s0, int32_t) {
                        const Dist base = Uniform(n, 2, n - 1);
                        Dist moved(static_cast<size_t>(n), 0.0);
                        for (int32_t s = 0; s < n; ++s) {
                            const double p = base[static_cast<size_t>(s)];
                            // At 50 and above the parity move is off. Below that it has a chance
                            // of 0.05 and goes away from reel 0's stop: with s0 = 6 stop 10 moves
                            // to 11, with s0 = 20 stop 4 moves to 3.
                            if (lb <= 49 && s % 2 == s0 % 2) {
                                // Adding n keeps the index on the strip for s = 0, whose
                                // probability is zero but whose target could otherwise be -1.
                                const int32_t to = (s + (s >= s0 ? 1 : -1) + n) % n;
                                moved[static_cast<size_t>(to)] += 0.05 * p;
                                moved[static_cast<size_t>(s)] += 0.95 * p;
                            } else {
                                moved[static_cast<size_t>(s)] += p;
                            }
                        }
                        return Mix(pl, Uniform(n, 0, n), moved);
                    }};
        }
        case Theme::bigbonus: {
            // A lucky reel stops on an even index, an unlucky one draws stop 0 once more. Reel 1's
            // second lucky draw depends on reel 0 missing stop 0, and reel 2's on both earlier
            // reels missing it.
            const Dist d0 = Mix(pl, EvenStop(L(0), false), RedrawnWhen(L(0), {0}));
            const int32_t n1 = L(1), n2 = L(2);
            return {
                [d0] { return d0; },
                [=](int32_t s0) { return Mix(pl, EvenStop(n1, s0 != 0), RedrawnWhen(n1, {0})); },
                [=](int32_t s0, int32_t s1) {
                    // Without luck reel 2 is plainly uniform; unlike reels 0 and 1 it does not
                    // redraw stop 0.
                    return Mix(pl, EvenStop(n2, s0 != 0 && s1 != 0), Uniform(n2, 0, n2));
                }};
        }
        case Theme::wildcherry: {
            // An unlucky reel keeps index 0 out of the whole window with chance 0.4 and otherwise
            // only off the centre, where stops 1 and length - 1 remain possible.
            const auto reel = [&](size_t r) {
                return Mix(pl, Uniform(L(r), 0, L(r)),
                           Mix(0.4, Uniform(L(r), 2, L(r) - 1), Uniform(L(r), 1, L(r))));
            };
            return Independent(reel(0), reel(1), reel(2));
        }
        case Theme::rwb: {
            const auto reel = [&](size_t r) {
                return Mix(pl, PulledEven(L(r), 0.25), Uniform(L(r), 2, L(r) - 1));
            };
            return Independent(reel(0), reel(1), reel(2));
        }
        case Theme::x50:
        case Theme::x100: {
            const double even = theme == Theme::x50 ? 0.25 : 0.15;
            const auto reel = [&](size_t r) {
                // Index 8 is left out rather than redrawn, so on a strip of 38 the other 37 stops
                // get 1/37 each. It is emptied after the loop, which fills it too.
                Dist no_eight = Uniform(L(r), 0, L(r));
                for (double& p : no_eight)
                    p = 1.0 / (L(r) - 1);
                no_eight[8] = 0;
                return Mix(pl, PulledEven(L(r), even), no_eight);
            };
            return Independent(reel(0), reel(1), reel(2));
        }
        // These stops are not steered. For x10 and american the luck percentage enters later, in
        // the after-win part of ExactReturn.
        case Theme::x10:
        case Theme::triplex4:
        case Theme::american:
            break;
    }
    return Independent(Uniform(L(0), 0, L(0)), Uniform(L(1), 0, L(1)), Uniform(L(2), 0, L(2)));
}

// Pays of one machine at given stops, memoised.
class Pays {
  public:
    explicit Pays(Theme theme) : _loaded(theme) {}

    int64_t Win(const Stops& s) {
        // One lookup both finds the entry and reserves a new one, so GetWin runs once per distinct
        // stops until Forget is called.
        const auto [it, fresh] = _memo.try_emplace(s, 0);
        if (fresh) {
            _loaded.Stop(0, s[0], s[1], s[2]);
            GetWin(_loaded.tables, _loaded.state, 0, BET_50);
            it->second = _loaded.state.win_machine[0];
        }
        return it->second;
    }
    // The code on the centre row once the nudge is played, and before it.
    int32_t CentreAfterNudge(const Stops& s, size_t r) {
        // Loads the stops first, because the shared state may still hold those of an earlier
        // lookup.
        _loaded.Stop(0, s[0], s[1], s[2]);
        return CodeAfterNudge(_loaded.state, 0, static_cast<int32_t>(r), 1);
    }
    int32_t Adjust(const Stops& s, size_t r) {
        _loaded.Stop(0, s[0], s[1], s[2]);
        return _loaded.state.reel_adjust[0][r];
    }
    int32_t Code(size_t r, int32_t s) const {
        const auto& strip = _loaded.tables.REEL[r];
        return strip[static_cast<size_t>(s)];
    }
    int32_t Length(size_t r) const { return static_cast<int32_t>(_loaded.tables.REEL[r].size()); }
    MachineTables& Tables() { return _loaded.tables; }
    // Has to follow any change made through Tables(), or Win would return pays worked out from the
    // old tables.
    void Forget() { _memo.clear(); }

  private:
    LoadedTheme _loaded;
    std::map<Stops, int64_t> _memo;
};

// Sums f(stops) weighted by the stop law.
template <class F>
inline double Expect(const StopLaw& law, F&& f) {
    double total = 0;
    const Dist d0 = law.reel0();
    for (size_t a = 0; a < d0.size(); ++a) {
        // Skipping zero entries here and below spares the laws and pays of stops that cannot
        // occur.
        if (d0[a] == 0) continue;
        const Dist d1 = law.reel1(static_cast<int32_t>(a));
        for (size_t b = 0; b < d1.size(); ++b) {
            if (d1[b] == 0) continue;
            // Asked for anew for each pair, since reel 2 may depend on both earlier stops.
            const Dist d2 = law.reel2(static_cast<int32_t>(a), static_cast<int32_t>(b));
            for (size_t c = 0; c < d2.size(); ++c) {
                if (d2[c] == 0) continue;
                const Stops s = {static_cast<int32_t>(a), static_cast<int32_t>(b),
                                 static_cast<int32_t>(c)};
                total += d0[a] * d1[b] * d2[c] * f(s);
            }
        }
    }
    return total;
}

// Exact return (win / stake) of one spin at luck percentage lb, for a returning player.
inline double ExactReturn(Theme theme, int32_t lb) {
    Pays pays(theme);
    const StopLaw law = LawOf(theme, pays.Tables(), lb);
    // Chance that a draw is not covered by luck: at lb 30 the values 0 to 69 of 100 trigger the
    // after-win change.
    const double q = Below(100 - lb);
    const auto win = [&](const Stops& s) { return static_cast<double>(pays.Win(s)); };
    const auto with = [](Stops s, size_t r, int32_t stop) {
        s[r] = stop;
        return s;
    };
    const double b = BET_50;

    switch (theme) {
        case Theme::x5: {
            // A win above ten stakes is replaced by a whole new spin whose result stands, however
            // large. Its value is therefore the plain expectation, without a second replacement.
            const double fresh = Expect(law, win);
            return Expect(law, [&](const Stops& s) { return win(s) > 10 * b ? fresh : win(s); }) /
                   b;
        }
        case Theme::x10: {
            // The draw must lie below 100 - 0.75 * lb. At lb 30 that is 77.5, which the 78 values
            // 0 to 77 satisfy, so the ceiling gives 0.78.
            const double again = std::ceil(100 - 0.75 * lb) / 100;
            return Expect(law,
                          [&](const Stops& s) {
                              const double w = win(s);
                              if (w < 1 || (s[0] != 0 && s[1] != 0 && s[2] != 0)) return w;
                              // Every reel at the wild is drawn again, uniformly.
                              double redrawn = 0, weight = 0;
                              // A reel that is not at 0 gets a single pass and keeps its stop, so
                              // one wild means 40 combinations and two mean 1600.
                              const auto range = [&](size_t r) { return s[r] == 0 ? 40 : 1; };
                              for (int32_t x = 0; x < range(0); ++x) {
                                  for (int32_t y = 0; y < range(1); ++y) {
                                      for (int32_t z = 0; z < range(2); ++z) {
                                          const Stops t = {s[0] == 0 ? x : s[0],
                                                           s[1] == 0 ? y : s[1],
                                                           s[2] == 0 ? z : s[2]};
                                          redrawn += win(t);
                                          weight += 1;
                                      }
                                  }
                              }
                              // The redrawn result is final: its win is used as it is, even when
                              // it shows the wild again.
                              return again * redrawn / weight + (1 - again) * w;
                          }) /
                   b;
        }
        case Theme::american:
            return Expect(law,
                          [&](const Stops& s) {
                              const double w = win(s);
                              // Wins up to and including ten stakes stand, and from luck 50 no win
                              // is shifted.
                              if (lb > 49 || w <= 10 * b) return w;
                              double shifted = 0;
                              for (size_t k = 0; k < 3; ++k) {
                                  const int32_t n = pays.Length(k);
                                  const int32_t e = pays.Adjust(s, k);
                                  const int32_t a = pays.CentreAfterNudge(s, k);
                                  int32_t to = s[k];
                                  // The step depends on the nudged centre code. A bar ending in 3
                                  // goes on by two, or by its nudge e; a code below 11 or ending
                                  // in 0 goes back one; other bars go on by their units digit, or
                                  // by twice the nudge the other way.
                                  if (a > 10 && a % 10 == 3) {
                                      to += e == 0 ? 2 : e;
                                  } else if (a < 11 || a % 10 == 0) {
                                      to -= 1;
                                  } else {
                                      to += e == 0 ? a % 10 : -2 * e;
                                  }
                                  // Each reel is chosen with chance 1/3. Adding n wraps a step
                                  // back from stop 0 to the end of the strip.
                                  shifted += win(with(s, k, (to + n) % n)) / 3;
                              }
                              return q * shifted + (1 - q) * w;
                          }) /
                   b;
        case Theme::deluxe: {
            // Second stage: three codes of 2 on the centre have one reel moved on by one stop with
            // chance q.
            const auto sevens_stage = [&](const Stops& s) {
                bool sevens = true;
                for (size_t r = 0; r < 3; ++r)
                    sevens &= pays.Code(r, s[r]) == 2;
                if (!sevens) return win(s);
                double moved = 0;
                for (size_t k = 0; k < 3; ++k) {
                    moved += win(with(s, k, (s[k] + 1) % pays.Length(k))) / 3;
                }
                return q * moved + (1 - q) * win(s);
            };
            return Expect(law,
                          [&](const Stops& s) {
                              bool bars = true;
                              for (size_t r = 0; r < 3; ++r)
                                  bars &= pays.CentreAfterNudge(s, r) > 10;
                              if (!bars) return sevens_stage(s);
                              double broken = 0;
                              for (size_t k = 0; k < 3; ++k) {
                                  const int32_t e = pays.Adjust(s, k);
                                  // A nudged bar goes twice its nudge the other way, so stop 3
                                  // with nudge -1 goes to 5. Without a nudge a code ending in 1
                                  // goes on by one and other bars go back by one.
                                  const int32_t move =
                                      e != 0 ? -2 * e : (pays.Code(k, s[k]) % 10 == 1 ? 1 : -1);
                                  const int32_t n = pays.Length(k);
                                  broken += sevens_stage(with(s, k, (s[k] + move + n) % n)) / 3;
                              }
                              // Both outcomes of the bar stage pass through the sevens stage, so
                              // the order of the stages is part of the result.
                              return q * broken + (1 - q) * sevens_stage(s);
                          }) /
                   b;
        }
        case Theme::bigbonus: {
            const std::vector<int32_t> wheel = pays.Tables().BONUS;
            const double n = static_cast<double>(wheel.size());
            double high = 0;
            for (int32_t v : wheel)
                high += v > 5;
            double total = 0;
            for (int32_t v : wheel) {
                // A value above 5 is drawn once more and the second draw stands. With four such
                // values out of seven, a low one would have 1/7 + 4/49 = 11/49 and a high one
                // 4/49.
                const double p = (v > 5 ? 0 : 1 / n) + (high / n) / n;
                // The multiple changes the pays, so the cache is emptied after it is set and
                // before Expect reads any win.
                pays.Tables().MULTIPLE = v;
                pays.Forget();
                total += p * Expect(law, win);
            }
            return total / b;
        }
        case Theme::triplex4: {
            // Machines draw alike and independently; a winning machine is joined by each of the
            // other three showing its centre line with that line's probability p.
            std::map<Stops, std::pair<double, double>> lines;  // centre codes -> (p, win)
            const double each = 1.0 / (30.0 * 30.0 * 30.0);
            for (int32_t x = 0; x < 30; ++x) {
                for (int32_t y = 0; y < 30; ++y) {
                    for (int32_t z = 0; z < 30; ++z) {
                        const Stops s = {x, y, z};
                        const Stops key = {pays.Code(0, x), pays.Code(1, y), pays.Code(2, z)};
                        auto& [p, w] = lines[key];
                        p += each;
                        // Overwriting is harmless as long as equal centre codes pay alike; only p
                        // has to be summed over the stops.
                        w = win(s);
                    }
                }
            }
            double total = 0;
            for (const auto& [key, line] : lines) {
                // A win is paid once for each machine showing the same line, itself included. The
                // other three add 3p on average, so at p = 0.01 the factor is 1.03. Stake and win
                // both cover four machines, so the figure for one machine is the return.
                total += line.first * line.second * (1 + 3 * line.first);
            }
            return total / b;
        }
        default:
            // Themes without an after-win change need only the weighted pay.
            return Expect(law, win) / b;
    }
}

}  // namespace kestrune::testing::reference
