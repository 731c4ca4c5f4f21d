/*
 * Checks the simulation against the exact mathematics for each theme at base and streak luck.
 * RunReport does the costly part, calling Measure twice per theme, and returns rows that hold both
 * sides and their compared figures. ReportText and ReportJson then format those rows without
 * computing anything anew. They take the request again for its spins, seed and bet, so it must be
 * the one the rows were made from.
 */
#include "tools/sim/report_command.hpp"

#include <cmath>
#include <cstdio>

#include "engine/bet_ladder.hpp"
#include "tools/sim/exact_command.hpp"

namespace kestrune::sim {

namespace {

std::string Z(double z) {
    if (std::isinf(z)) return z > 0 ? "+inf" : "-inf";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%+.2f", z);
    return buffer;
}

// Drops the sign, for the places that rank figures by distance and not by direction.
std::string Magnitude(double z) {
    if (std::isinf(z)) return "inf";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", std::fabs(z));
    return buffer;
}

// Text wider than the column is returned whole, not cut, so a long value pushes the rest of its
// row to the right.
std::string Right(std::string text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string Left(std::string text, size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// A figure in the form it reads best: shares as percentages, the volatility in stakes.
std::string Shown(const FigureComparison& f, double value) {
    // "sd" is a multiple of the stake, not a share, so a percent sign would mislead. The name must
    // match the one CompareFigures gives this figure.
    if (f.figure != "sd") return Percent(value);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

// Both sides get the same theme, luck and bet, or their difference would mean nothing. FixedLuck
// is dereferenced without a check, so luck must be a mode with a fixed percentage, as base and
// streak are here. The bet index must lie inside BET.
LuckReport Measure(Theme theme, LuckMode luck, const ReportRequest& request) {
    SimulationOptions options;
    options.theme = theme;
    options.luck = luck;
    options.spins = request.spins;
    options.seed = request.seed;
    options.threads = request.threads;
    options.bet_index = request.bet_index;
    LuckReport report;
    report.simulated = Simulate(options);
    report.exact = ComputeExactSheet(theme, *FixedLuck(theme, luck),
                                     BET[static_cast<size_t>(request.bet_index)]);
    report.figures = CompareFigures(report.exact, report.simulated);
    return report;
}

// A name that is not found falls back to the first figure, so the list must not be empty. The
// reference points into the report and lasts as long as it does.
const FigureComparison& Figure(const LuckReport& report, const std::string& name) {
    for (const FigureComparison& f : report.figures) {
        if (f.figure == name) return f;
    }
    return report.figures.front();
}

// The column widths here must agree with the two heading lines in ReportText. Theme, luck and lb
// take 13 + 7 + 3 = 23 characters, rtp and hit rate 12 + 12 + 7 = 31 each, and the volatility 9 +
// 9 + 7 = 25.
std::string SummaryLine(Theme theme, LuckMode luck, const LuckReport& report) {
    std::string line = Left(std::string(ThemeName(theme)), 13) +
                       Left(std::string(LuckModeName(luck)), 7) +
                       Right(std::to_string(report.exact.lb), 3);
    for (const char* name : {"rtp", "hit rate"}) {
        const FigureComparison& f = Figure(report, name);
        line += Right(Percent(f.exact), 12) + Right(Percent(f.simulated), 12) + Right(Z(f.z), 7);
    }
    const FigureComparison& sd = Figure(report, "sd");
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%9.3f%9.3f", sd.exact, sd.simulated);
    line += buffer + Right(Z(sd.z), 7);
    // The worst figure is taken from the whole list, so it may be one that has no column in this
    // line, which is why its name is printed after it.
    const FigureComparison* worst = WorstFigure(report.figures);
    if (worst != nullptr) line += "   " + Right(Magnitude(worst->z), 5) + " " + worst->figure;
    return line + "\n";
}

std::string Details(Theme theme, LuckMode luck, const LuckReport& report) {
    std::string text = "\n" + std::string(ThemeName(theme)) + " " +
                       std::string(LuckModeName(luck)) + " (lb " + std::to_string(report.exact.lb) +
                       ")\n";
    text += "  figure                                    exact     simulated       z\n";
    // An infinite z also passes the test against 4 and is marked. The widths 36, 12, 14 and 8 line
    // up with the heading above.
    for (const FigureComparison& f : report.figures) {
        text += "  " + Left(f.figure, 36) + Right(Shown(f, f.exact), 12) +
                Right(Shown(f, f.simulated), 14) + Right(Z(f.z), 8) +
                (std::fabs(f.z) >= 4 ? "  <-- 4 or more" : "") + "\n";
    }
    return text;
}

nlohmann::json LuckJson(const LuckReport& report) {
    nlohmann::json figures = nlohmann::json::array();
    for (const FigureComparison& f : report.figures) {
        // JSON has no infinity and the library would write null for it, so an infinite z goes out
        // as the string "+inf" or "-inf". Readers must accept both a number and a string here.
        figures.push_back({{"figure", f.figure},
                           {"exact", f.exact},
                           {"simulated", f.simulated},
                           {"error", f.error},
                           {"z", std::isfinite(f.z) ? nlohmann::json(f.z)
                                                    : nlohmann::json(f.z > 0 ? "+inf" : "-inf")}});
    }
    const FigureComparison* worst = WorstFigure(report.figures);
    const SimulationResult& r = report.simulated;
    // The rtp, hit_rate and sd at this level are the simulated ones; the exact ones are inside
    // "exact".
    return {{"lb", report.exact.lb},
            {"rtp", r.Rtp()},
            {"hit_rate", r.HitRate()},
            {"sd", r.Sd()},
            {"exact", SheetJson(report.exact)},
            {"figures", figures},
            {"largest_z", worst != nullptr && std::isfinite(worst->z)
                              ? nlohmann::json(std::fabs(worst->z))
                              : nlohmann::json("inf")}};
}

}  // namespace

std::vector<ReportRow> RunReport(const ReportRequest& request) {
    std::vector<ReportRow> rows;
    // Theme values start at 1, so the loop includes THEME_COUNT. Each theme costs two full
    // simulations, so the work is 2 x THEME_COUNT x spins, and every one of them starts from the
    // same seed.
    for (int32_t n = 1; n <= THEME_COUNT; ++n) {
        const auto theme = static_cast<Theme>(n);
        rows.push_back({theme, Measure(theme, LuckMode::base, request),
                        Measure(theme, LuckMode::streak, request)});
    }
    return rows;
}

std::string ReportText(const std::vector<ReportRow>& rows, const ReportRequest& request) {
    std::string text = "spins per machine and luck: " + std::to_string(request.spins) + ", seed " +
                       std::to_string(request.seed) + ", bet " +
                       Grouped(BET[static_cast<size_t>(request.bet_index)]) +
                       "; z = (simulated - exact) / standard error of the simulation\n\n";
    text +=
        "                        ------------ rtp -------------  --------- hit frequency "
        "-------  ----- volatility -----\n";
    text +=
        "theme        luck    lb       exact   simulated      z       exact   simulated      "
        "z    exact     sim      z   largest |z|\n";
    const FigureComparison* worst = nullptr;
    std::string worst_where;
    for (const ReportRow& row : rows) {
        // The pairs hold pointers, so the reports with their lists of figures are not copied.
        for (const auto& [luck, report] :
             {std::pair{LuckMode::base, &row.base}, std::pair{LuckMode::streak, &row.streak}}) {
            text += SummaryLine(row.theme, luck, *report);
            const FigureComparison* w = WorstFigure(report->figures);
            // Compares sizes without sign, so -3.4 replaces 3.1. A later 3.4 does not replace it,
            // as the first of equals stays. The pointer is kept past the loop, which works because
            // the rows outlive this call.
            if (w != nullptr && (worst == nullptr || std::fabs(w->z) > std::fabs(worst->z))) {
                worst = w;
                worst_where =
                    std::string(ThemeName(row.theme)) + " " + std::string(LuckModeName(luck));
            }
        }
    }
    // A second pass, so that all summary lines stand together as one table before the long lists
    // begin.
    for (const ReportRow& row : rows) {
        text += Details(row.theme, LuckMode::base, row.base);
        text += Details(row.theme, LuckMode::streak, row.streak);
    }
    if (worst != nullptr) {
        text += "\nlargest |z| " + Magnitude(worst->z) + " (" + worst_where + ", " + worst->figure +
                ")\n";
    }
    return text;
}

nlohmann::json ReportJson(const std::vector<ReportRow>& rows, const ReportRequest& request) {
    nlohmann::json machines = nlohmann::json::array();
    for (const ReportRow& row : rows) {
        machines.push_back({{"theme", ThemeName(row.theme)},
                            {"base", LuckJson(row.base)},
                            {"streak", LuckJson(row.streak)}});
    }
    // Spins, seed and bet stand once at the top because they hold for every machine.
    return {{"spins", request.spins},
            {"seed", request.seed},
            {"bet", BET[static_cast<size_t>(request.bet_index)]},
            {"machines", machines}};
}

// The 4 named in this text is the limit at which Details marks a row, so the two must change
// together.
std::string ReportFiguresHelp() {
    return "Every machine at base and streak luck, its exact figure beside a simulation of it:\n"
           "  exact          the figure worked out from every draw with its probability\n"
           "  simulated      the same figure measured over --spins simulated spins\n"
           "  z              (simulated - exact) / the simulation's standard error; |z| of 4 or "
           "more is a fault\n"
           "  largest |z|    the figure of the machine and luck that lies furthest off\n"
           "  rtp            expected win per credit staked\n"
           "  hit rate       share of spins that win anything\n"
           "  sd             volatility: standard deviation of one spin's win, in stakes\n"
           "  kind ... probability  share of spins whose best payline is of that kind\n"
           "  kind ... return       what paylines of that kind pay per credit staked (its rtp "
           "share times rtp)\n"
           "  band ...       share of spins winning 0, under 1x, 1-2x, 2-5x, 5-20x, 20-100x or "
           "100x+ the stake\n"
           "  bonus wheel    share of spins that start the bonus wheel (bigbonus)";
}

}  // namespace kestrune::sim
