#include "engine/exact_sheet.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/exact_stop_law.hpp"
#include "engine/line_lookup.hpp"
#include "engine/load_theme.hpp"
#include "engine/spin_outcome.hpp"
#include "engine/symbol_code.hpp"
#include "engine/theme_table.hpp"

namespace kestrune {

namespace {

constexpr size_t KINDS = 23;  // indexed by the kind's value; 0 unused

// What a machine pays at given final stops.
struct Outcome {
    int64_t win = 0;
    Types best = Types::none;
    std::array<int64_t, KINDS> paid{};  // by the kind of the paylines that paid it
    bool bonus = false;
    Stops key{};  // the centre line before the nudge, by which identical machines are grouped

    auto Tie() const { return std::tie(win, best, paid, bonus, key); }
    bool operator<(const Outcome& other) const { return Tie() < other.Tie(); }
};

// A generator for steps that draw nothing.
struct NoDraws {
    int32_t Range(int32_t a, int32_t) { return a; }
};

// One machine of a loaded theme, stopped and paid as the spin does it (line tables, after-win
// checks of the engine).
class Machine {
  public:
    Machine(Theme theme, int32_t bet) : _bet(bet) {
        LoadTheme(static_cast<int32_t>(theme), _tables, _state,
                  [](const std::string&, const std::string& fallback) { return fallback; });
        _tables._theme = theme;
        for (size_t r = 0; r < 3; ++r)
            _lengths[r] = static_cast<int32_t>(_tables.REEL[r].size());
    }

    MachineTables& Tables() { return _tables; }
    int32_t Length(size_t r) const { return _lengths[r]; }
    size_t Cells() const {
        return static_cast<size_t>(_lengths[0]) * static_cast<size_t>(_lengths[1]) *
               static_cast<size_t>(_lengths[2]);
    }
    size_t Cell(const Stops& s) const {
        return (static_cast<size_t>(s[0]) * static_cast<size_t>(_lengths[1]) +
                static_cast<size_t>(s[1])) *
                   static_cast<size_t>(_lengths[2]) +
               static_cast<size_t>(s[2]);
    }
    Stops StopsOf(size_t cell) const {
        const auto L1 = static_cast<size_t>(_lengths[1]), L2 = static_cast<size_t>(_lengths[2]);
        return {static_cast<int32_t>(cell / (L1 * L2)), static_cast<int32_t>(cell / L2 % L1),
                static_cast<int32_t>(cell % L2)};
    }

    // Stops the machine and pays it: the state then holds its windows and wins.
    const SpinState& Stop(const Stops& s) {
        StopAndPayByTable(_tables, _state, 0, s, _bet);
        return _state;
    }

    int64_t Win(const Stops& s) { return Stop(s).win_machine[0]; }

    Outcome OutcomeAt(const Stops& s) {
        Stop(s);
        Outcome o;
        o.win = _state.win_machine[0];
        for (int32_t l = 0; l < _tables._payline && l < MAX_PAYLINES; ++l) {
            const auto i = static_cast<size_t>(l);
            const Types kind = _state.win_type[0][i];
            o.best = std::min(o.best, kind);
            const auto k = static_cast<size_t>(kind);
            if (k < KINDS) o.paid[k] += _state.win_line[0][i];
        }
        if (_tables._theme == Theme::bigbonus) {
            _state.isBonusAvailable = false;
            NoDraws none;
            outcome::AfterWin<Theme::bigbonus>(_tables, _state, SpinInputs{.bet = _bet}, 0, 0,
                                               none);
            o.bonus = _state.isBonusAvailable;
        }
        for (size_t r = 0; r < 3; ++r) {
            o.key[r] = _state.reel_item[0][r][static_cast<size_t>(_tables.paylines[0][r])];
        }
        return o;
    }

  private:
    MachineTables _tables;
    SpinState _state;
    int32_t _bet;
    std::array<int32_t, 3> _lengths{};
};

using Law = std::vector<double>;  // probability of each stop triple (Machine::Cell)

// deluxe breaks a line of bars, then three red sevens, unless a draw under the luck lets them be.
Law DeluxeBreaks(Machine& machine, const Law& drawn, int32_t lb) {
    const MachineTables& tables = machine.Tables();
    const double breaks = ChanceBelow(100 - lb, 100);
    Law broken(drawn.size(), 0.0);
    const auto sevens = [&](const Stops& s, double p) {
        bool red = true;
        for (size_t r = 0; r < 3; ++r)
            red &= tables.REEL[r][static_cast<size_t>(s[r])] == 2;
        if (!red) {
            broken[machine.Cell(s)] += p;
            return;
        }
        broken[machine.Cell(s)] += (1 - breaks) * p;
        for (size_t k = 0; k < 3; ++k) {
            Stops t = s;
            t[k] = (t[k] + 1) % machine.Length(k);
            broken[machine.Cell(t)] += breaks * p / 3;
        }
    };
    for (size_t cell = 0; cell < drawn.size(); ++cell) {
        const double p = drawn[cell];
        if (p == 0) continue;
        const Stops s = machine.StopsOf(cell);
        const SpinState& state = machine.Stop(s);
        bool bars = true;
        for (int32_t r = 0; r < 3; ++r)
            bars &= CodeAfterNudge(state, 0, r, 1) > 10;
        if (!bars) {
            sevens(s, p);
            continue;
        }
        std::array<Stops, 3> moved{};
        for (size_t k = 0; k < 3; ++k) {
            const int32_t e = state.reel_adjust[0][k];
            const int32_t move =
                e != 0 ? -2 * e : (NudgeOf(state.reel_item[0][k][1]) == 1 ? 1 : -1);
            moved[k] = s;
            moved[k][k] = (s[k] + move + machine.Length(k)) % machine.Length(k);
        }
        sevens(s, (1 - breaks) * p);
        for (const Stops& t : moved)
            sevens(t, breaks * p / 3);
    }
    return broken;
}

// x5 draws a machine that won more than ten bets once more; the second draw stands.
Law X5Redraw(Machine& machine, const Law& drawn, int32_t bet) {
    Law final(drawn.size(), 0.0);
    double redrawn = 0;
    for (size_t cell = 0; cell < drawn.size(); ++cell) {
        if (drawn[cell] == 0) continue;
        if (machine.Win(machine.StopsOf(cell)) > 10 * static_cast<int64_t>(bet)) {
            redrawn += drawn[cell];
        } else {
            final[cell] += drawn[cell];
        }
    }
    for (size_t cell = 0; cell < drawn.size(); ++cell)
        final[cell] += redrawn * drawn[cell];
    return final;
}

// x10 draws every reel standing on its wild once more, mostly, after a win.
Law X10Redraw(Machine& machine, const Law& drawn, int32_t lb) {
    // 100 - 0.75 lb > R(0, 100), compared as real numbers.
    int32_t below = 0;
    for (int32_t v = 0; v < 100; ++v)
        below += 100.0 - 0.75 * lb > static_cast<double>(v);
    const double again = below / 100.0;
    Law final(drawn.size(), 0.0);
    for (size_t cell = 0; cell < drawn.size(); ++cell) {
        const double p = drawn[cell];
        if (p == 0) continue;
        const Stops s = machine.StopsOf(cell);
        const bool wild = s[0] == 0 || s[1] == 0 || s[2] == 0;
        if (!wild || machine.Win(s) < 1) {
            final[cell] += p;
            continue;
        }
        final[cell] += (1 - again) * p;
        std::array<int32_t, 3> range{};
        double combinations = 1;
        for (size_t r = 0; r < 3; ++r) {
            range[r] = s[r] == 0 ? machine.Length(r) : 1;
            combinations *= range[r];
        }
        for (int32_t x = 0; x < range[0]; ++x) {
            for (int32_t y = 0; y < range[1]; ++y) {
                for (int32_t z = 0; z < range[2]; ++z) {
                    const Stops t = {s[0] == 0 ? x : s[0], s[1] == 0 ? y : s[1],
                                     s[2] == 0 ? z : s[2]};
                    final[machine.Cell(t)] += again * p / combinations;
                }
            }
        }
    }
    return final;
}

// american moves one reel after a win of more than ten bets, unless luck lets it stand.
Law AmericanMove(Machine& machine, const Law& drawn, int32_t lb, int32_t bet) {
    if (lb > 49) return drawn;
    const double moves = ChanceBelow(100 - lb, 100);
    Law final(drawn.size(), 0.0);
    for (size_t cell = 0; cell < drawn.size(); ++cell) {
        const double p = drawn[cell];
        if (p == 0) continue;
        const Stops s = machine.StopsOf(cell);
        const SpinState& state = machine.Stop(s);
        if (state.win_machine[0] <= 10 * static_cast<int64_t>(bet)) {
            final[cell] += p;
            continue;
        }
        std::array<Stops, 3> moved{};
        for (size_t k = 0; k < 3; ++k) {
            const int32_t n = machine.Length(k);
            const int32_t e = state.reel_adjust[0][k];
            const int32_t a = CodeAfterNudge(state, 0, static_cast<int32_t>(k), 1);
            int32_t to = s[k];
            if (a > 10 && a % 10 == 3) {
                to += e != 0 ? e : 2;
            } else if (a < 11 || a % 10 == 0) {
                to -= 1;
            } else {
                to += e != 0 ? -2 * e : a % 10;
            }
            moved[k] = s;
            moved[k][k] = ((to % n) + n) % n;
        }
        final[cell] += (1 - moves) * p;
        for (const Stops& t : moved)
            final[machine.Cell(t)] += moves * p / 3;
    }
    return final;
}

// The law of the final stops of one machine, the wild multiplier set.
Law FinalStops(Machine& machine, Theme theme, const Law& drawn, int32_t lb, int32_t bet) {
    switch (theme) {
        case Theme::deluxe:
            return DeluxeBreaks(machine, drawn, lb);
        case Theme::x5:
            return X5Redraw(machine, drawn, bet);
        case Theme::x10:
            return X10Redraw(machine, drawn, lb);
        case Theme::american:
            return AmericanMove(machine, drawn, lb, bet);
        default:
            return drawn;
    }
}

// The wild multipliers a spin can play with, and their probabilities: the bonus wheel's value on
// bigbonus (a value above 5 is drawn once more), the theme's own elsewhere.
std::vector<std::pair<int32_t, double>> Multipliers(const MachineTables& tables, Theme theme) {
    if (theme != Theme::bigbonus || tables.BONUS.empty()) return {{tables.MULTIPLE, 1.0}};
    const auto n = static_cast<double>(tables.BONUS.size());
    double high = 0;
    for (int32_t value : tables.BONUS)
        high += value > 5;
    std::map<int32_t, double> chance;
    for (int32_t value : tables.BONUS)
        chance[value] += (value > 5 ? 0.0 : 1 / n) + (high / n) / n;
    return {chance.begin(), chance.end()};
}

// Sums of a spin's figures, weighed by its probability.
struct Sums {
    std::array<long double, 5> moments{};
    long double hits = 0;
    std::array<long double, KINDS> kinds{}, paid{}, paid_squares{};
    std::array<long double, RETURN_BANDS> bands{};
    long double bonus = 0;
    int64_t max_win = 0;

    void AddWin(long double p, int64_t win, int64_t stake) {
        const long double x = static_cast<long double>(win) / static_cast<long double>(stake);
        long double power = 1;
        for (long double& m : moments) {
            m += p * power;
            power *= x;
        }
        if (win > 0) hits += p;
        bands[static_cast<size_t>(ReturnBand(win, stake))] += p;
        max_win = std::max(max_win, win);
    }
};

// One machine's outcomes (single-machine themes are done with these).
void AddMachineSpin(Sums& sums, long double p, const Outcome& o, int64_t stake) {
    sums.AddWin(p, o.win, stake);
    sums.kinds[static_cast<size_t>(o.best)] += p;
    for (size_t k = 0; k < KINDS; ++k) {
        if (o.paid[k] == 0) continue;
        const long double y = static_cast<long double>(o.paid[k]) / static_cast<long double>(stake);
        sums.paid[k] += p * y;
        sums.paid_squares[k] += p * y * y;
    }
    if (o.bonus) sums.bonus += p;
}

// Machines of the same centre line among the winners are paid as many times as they are: with
// c winners on one line each is paid c times (one alone: once), so the line adds c times its
// winners' own pays. The machines are drawn alike and independently, so the law of any pay
// summed this way follows from a walk over the lines that counts how many machines each line
// takes: c machines with outcomes of probabilities q1, q2, ... weigh the product of q^count /
// count!, and the law of all machines is the sum of these products times machines! (the
// multinomial law).
class GroupedMachines {
  public:
    GroupedMachines(const std::map<Outcome, double>& outcomes, int32_t machines)
        : _machines(static_cast<size_t>(machines)) {
        for (const auto& [o, p] : outcomes) {
            if (o.win <= 0) {
                _idle += p;  // a machine without a win joins no group
            } else {
                _lines[o.key].push_back({&o, p});
            }
        }
    }

    // The law of the pay value(outcome) summed over the machines, each times its group's size.
    template <class Value>
    std::map<int64_t, long double> LawOf(Value&& value) const {
        std::vector<std::map<int64_t, long double>> laws(_machines + 1);
        laws[0][0] = 1;
        // Idle machines add nothing.
        Place(laws, Placements(
                        {{nullptr, _idle}}, [](const Outcome*) { return int64_t{0}; }, false));
        for (const auto& [key, choices] : _lines) {
            (void)key;
            Place(laws, Placements(choices, value, true));
        }
        std::map<int64_t, long double> law;
        long double ways = 1;
        for (size_t n = 2; n <= _machines; ++n)
            ways *= static_cast<long double>(n);
        for (const auto& [sum, weight] : laws[_machines])
            law[sum] += weight * ways;
        return law;
    }

  private:
    struct Choice {
        const Outcome* outcome;
        double p;
    };
    struct Placement {
        size_t count;
        long double weight;
        int64_t sum;
    };

    // Every way of putting 1 to `machines` machines on one line (or among the idle ones).
    template <class Value>
    std::vector<Placement> Placements(const std::vector<Choice>& choices, Value&& value,
                                      bool grouped) const {
        std::vector<Placement> placements;
        std::vector<size_t> counts(choices.size(), 0);
        const auto walk = [&](auto&& self, size_t j, size_t used) -> void {
            if (j == choices.size()) {
                if (used == 0) return;
                long double weight = 1;
                int64_t own = 0;
                for (size_t i = 0; i < choices.size(); ++i) {
                    for (size_t c = 1; c <= counts[i]; ++c)
                        weight *= choices[i].p / static_cast<long double>(c);
                    own += static_cast<int64_t>(counts[i]) * value(choices[i].outcome);
                }
                const int64_t times = grouped ? static_cast<int64_t>(used) : 1;
                placements.push_back({used, weight, own * times});
                return;
            }
            for (size_t c = 0; used + c <= _machines; ++c) {
                counts[j] = c;
                self(self, j + 1, used + c);
            }
            counts[j] = 0;
        };
        walk(walk, 0, 0);
        return placements;
    }

    void Place(std::vector<std::map<int64_t, long double>>& laws,
               const std::vector<Placement>& placements) const {
        std::vector<std::map<int64_t, long double>> next = laws;  // the line takes no machine
        for (size_t n = 0; n < laws.size(); ++n) {
            for (const auto& [sum, weight] : laws[n]) {
                for (const Placement& placement : placements) {
                    if (n + placement.count > _machines) continue;
                    next[n + placement.count][sum + placement.sum] += weight * placement.weight;
                }
            }
        }
        laws = std::move(next);
    }

    size_t _machines;
    double _idle = 0;
    std::map<Stops, std::vector<Choice>> _lines;
};

}  // namespace

double ExactSheet::KindShare(Types kind) const {
    const auto k = static_cast<size_t>(kind);
    return rtp > 0 && k < kind_return.size() ? kind_return[k] / rtp : 0.0;
}

namespace {

double Bernoulli(double p, int64_t spins) {
    return spins > 0 ? std::sqrt(std::max(0.0, p * (1 - p)) / static_cast<double>(spins)) : 0.0;
}

}  // namespace

double ExactSheet::RtpError(int64_t spins) const {
    return spins > 0 ? sd / std::sqrt(static_cast<double>(spins)) : 0.0;
}

double ExactSheet::HitRateError(int64_t spins) const {
    return Bernoulli(hit_rate, spins);
}

double ExactSheet::SdError(int64_t spins) const {
    if (spins <= 0 || sd <= 0) return 0.0;
    // The spread of the sample variance, carried to its square root.
    const double m = moments[1];
    const double central4 =
        moments[4] - 4 * m * moments[3] + 6 * m * m * moments[2] - 3 * m * m * m * m;
    const double variance = sd * sd;
    const double spread = std::max(0.0, central4 - variance * variance);
    return std::sqrt(spread / static_cast<double>(spins)) / (2 * sd);
}

double ExactSheet::KindProbabilityError(Types kind, int64_t spins) const {
    return Bernoulli(kind_probability[static_cast<size_t>(kind)], spins);
}

double ExactSheet::KindReturnError(Types kind, int64_t spins) const {
    if (spins <= 0) return 0.0;
    const auto k = static_cast<size_t>(kind);
    const double variance = kind_return_square[k] - kind_return[k] * kind_return[k];
    return std::sqrt(std::max(0.0, variance) / static_cast<double>(spins));
}

double ExactSheet::BandError(int32_t band, int64_t spins) const {
    return Bernoulli(band_probability[static_cast<size_t>(band)], spins);
}

double ExactSheet::BonusRateError(int64_t spins) const {
    return Bernoulli(bonus_rate, spins);
}

ExactSheet ComputeExactSheet(Theme theme, int32_t lb, int32_t bet) {
    Machine machine(theme, bet);
    MachineTables& tables = machine.Tables();
    ExactSheet sheet;
    sheet.theme = theme;
    sheet.lb = lb;
    sheet.bet = bet;
    const int32_t machines = std::max(1, std::min(tables.MACHINE, MAX_MACHINES));
    sheet.stake = static_cast<int64_t>(bet) * machines;

    // One machine's outcomes and their probabilities: the stop law, each wild multiplier the
    // spin can play with, and the changes made to the stops after the draw.
    const Law drawn = StopLaw(tables, theme, lb).Joint();
    std::map<Outcome, double> outcomes;
    for (const auto& [multiple, chance] : Multipliers(tables, theme)) {
        tables.MULTIPLE = multiple;
        const Law final = FinalStops(machine, theme, drawn, lb, bet);
        for (size_t cell = 0; cell < final.size(); ++cell) {
            if (final[cell] == 0) continue;
            outcomes[machine.OutcomeAt(machine.StopsOf(cell))] += chance * final[cell];
        }
    }

    Sums sums;
    if (machines == 1) {
        for (const auto& [o, p] : outcomes)
            AddMachineSpin(sums, p, o, sheet.stake);
    } else {
        const GroupedMachines grouped(outcomes, machines);
        for (const auto& [win, p] : grouped.LawOf([](const Outcome* o) { return o->win; })) {
            if (p > 0) sums.AddWin(p, win, sheet.stake);
        }
        const auto stake = static_cast<long double>(sheet.stake);
        for (size_t k = 1; k < KINDS; ++k) {
            bool pays = false;
            for (const auto& [o, p] : outcomes)
                pays |= o.paid[k] != 0;
            if (!pays) continue;
            const auto law = grouped.LawOf([k](const Outcome* o) { return o->paid[k]; });
            for (const auto& [paid, p] : law) {
                const long double y = static_cast<long double>(paid) / stake;
                sums.paid[k] += p * y;
                sums.paid_squares[k] += p * y * y;
            }
        }
        // The best kind of the spin is the best of its machines' (grouping changes pays, not
        // kinds); the wheel starts when any machine starts it.
        std::array<long double, KINDS + 1> at_least{};  // a machine's best kind is k or worse
        long double bonus = 0;
        for (const auto& [o, p] : outcomes) {
            at_least[static_cast<size_t>(o.best)] += p;
            if (o.bonus) bonus += p;
        }
        for (size_t k = KINDS - 1; k-- > 0;)
            at_least[k] += at_least[k + 1];
        for (size_t k = 1; k < KINDS; ++k) {
            sums.kinds[k] = std::pow(at_least[k], static_cast<long double>(machines)) -
                            std::pow(at_least[k + 1], static_cast<long double>(machines));
        }
        sums.bonus = 1 - std::pow(1 - bonus, static_cast<long double>(machines));
    }

    for (size_t i = 0; i < sheet.moments.size(); ++i)
        sheet.moments[i] = static_cast<double>(sums.moments[i]);
    sheet.rtp = sheet.moments[1];
    sheet.sd = std::sqrt(std::max(0.0L, sums.moments[2] - sums.moments[1] * sums.moments[1]));
    sheet.hit_rate = static_cast<double>(sums.hits);
    for (size_t k = 0; k < KINDS; ++k) {
        sheet.kind_probability[k] = static_cast<double>(sums.kinds[k]);
        sheet.kind_return[k] = static_cast<double>(sums.paid[k]);
        sheet.kind_return_square[k] = static_cast<double>(sums.paid_squares[k]);
    }
    for (size_t b = 0; b < sheet.band_probability.size(); ++b)
        sheet.band_probability[b] = static_cast<double>(sums.bands[b]);
    sheet.bonus_rate = static_cast<double>(sums.bonus);
    sheet.max_win = sums.max_win;
    return sheet;
}

std::optional<int32_t> FixedLuck(Theme theme, LuckMode luck) {
    if (!IsThemeNumber(static_cast<int32_t>(theme)) || luck == LuckMode::live) return std::nullopt;
    const ThemeTable& table = ThemeTableOf(theme);
    return table.lucky_base + (luck == LuckMode::streak ? table.lucky_bonus : 0);
}

}  // namespace kestrune
