#include "tools/sim/sim_commands.hpp"

#include <cstdio>
#include <limits>
#include <string_view>

#include "engine/load_theme.hpp"
#include "engine/reel_window.hpp"
#include "engine/stored_stops.hpp"
#include "engine/theme_table.hpp"
#include "engine/win_evaluation.hpp"

namespace kestrune::sim {

namespace {

std::string KnownThemes() {
    std::string names;
    for (int32_t n = 1; n <= THEME_COUNT; ++n) {
        if (!names.empty()) names += ", ";
        names += ThemeName(static_cast<Theme>(n));
    }
    return names;
}

std::string Fixed(double value, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
    return buffer;
}

}  // namespace

Theme ParseThemeArgument(const std::string& name) {
    const auto theme = ParseTheme(name);
    if (!theme) throw UsageError("unknown theme \"" + name + "\" (known: " + KnownThemes() + ")");
    return *theme;
}

std::array<int32_t, 3> ParseStopsArgument(const std::string& text, Theme theme) {
    constexpr int32_t ANY = std::numeric_limits<int32_t>::max();
    const auto stops = ParseStoredStops(text, std::array<int32_t, 3>{ANY, ANY, ANY}, ',');
    if (!stops) throw UsageError("--stops must be three indexes S0,S1,S2, got \"" + text + "\"");
    const ThemeTable& table = ThemeTableOf(theme);
    for (size_t r = 0; r < 3; ++r) {
        const auto length = static_cast<int32_t>(table.strips[r].size());
        if ((*stops)[r] >= length) {
            throw UsageError("stop " + std::to_string((*stops)[r]) + " of reel " +
                             std::to_string(r) + " is outside its strip (0 to " +
                             std::to_string(length - 1) + ")");
        }
    }
    return *stops;
}

nlohmann::json Eval(const EvalRequest& request) {
    MachineTables tables;
    SpinState state;
    LoadTheme(static_cast<int32_t>(request.theme), tables, state,
              [](const std::string&, const std::string& fallback) { return fallback; });
    tables._theme = request.theme;
    if (request.multiple) tables.MULTIPLE = *request.multiple;
    state.reel_index[0] = request.stops;
    for (int32_t r = 0; r < REELS; ++r)
        GetItem(tables, state, 0, r);
    GetWin(tables, state, 0, request.bet);

    nlohmann::json window = nlohmann::json::array();
    nlohmann::json adjust = nlohmann::json::array();
    for (size_t r = 0; r < REELS; ++r) {
        window.push_back(state.reel_item[0][r]);
        adjust.push_back(state.reel_adjust[0][r]);
    }
    nlohmann::json lines = nlohmann::json::array();
    for (int32_t l = 0; l < tables._payline; ++l) {
        const LineWin win = EvaluateLine(tables, state, 0, l, request.bet);
        lines.push_back({{"payline", l},
                         {"kind", TypesName(win.kind)},
                         {"kind_value", static_cast<int32_t>(win.kind)},
                         {"amount", win.amount},
                         {"marks", win.marks}});
    }
    return {{"theme", ThemeName(request.theme)},
            {"stops", request.stops},
            {"window", window},
            {"adjust", adjust},
            {"lines", lines},
            {"total", state.win_machine[0]}};
}

nlohmann::json SimulationJson(const SimulationResult& result, uint64_t seed) {
    nlohmann::json kinds = nlohmann::json::object();
    for (int32_t k = 1; k <= TYPES_COUNT; ++k) {
        const int64_t count = result.kinds[static_cast<size_t>(k)];
        if (count > 0) kinds[std::string(TypesName(static_cast<Types>(k)))] = count;
    }
    nlohmann::json out = {{"theme", ThemeName(result.theme)},
                          {"luck", LuckModeName(result.luck)},
                          {"lb", result.lb ? nlohmann::json(*result.lb) : nlohmann::json()},
                          {"seed", seed},
                          {"spins", result.spins},
                          {"stake_total", result.stake_total},
                          {"win_total", result.win_total},
                          {"rtp", result.Rtp()},
                          {"hit_rate", result.HitRate()},
                          {"sd", result.Sd()},
                          {"max_win", result.max_win},
                          {"kinds", kinds}};
    if (result.luck == LuckMode::live) {
        out["streak_share"] = result.StreakShare();
        out["refills"] = result.refills;
    }
    return out;
}

std::string SimulationText(const SimulationResult& result, uint64_t seed) {
    std::string text;
    text += "theme        " + std::string(ThemeName(result.theme)) + "\n";
    text += "luck         " + std::string(LuckModeName(result.luck));
    text += result.lb ? " (lb " + std::to_string(*result.lb) + ")\n" : "\n";
    text += "seed         " + std::to_string(seed) + "\n";
    text += "spins        " + std::to_string(result.spins) + "\n";
    text += "stake total  " + std::to_string(result.stake_total) + "\n";
    text += "win total    " + std::to_string(result.win_total) + "\n";
    text += "rtp          " + Fixed(result.Rtp() * 100, 3) + " %\n";
    text += "hit rate     " + Fixed(result.HitRate() * 100, 3) + " %\n";
    text += "sd           " + Fixed(result.Sd(), 3) + " (win / stake per spin)\n";
    text += "max win      " + std::to_string(result.max_win) + "\n";
    if (result.luck == LuckMode::live) {
        text += "in streak    " + Fixed(result.StreakShare() * 100, 3) + " %\n";
        text += "refills      " + std::to_string(result.refills) + "\n";
    }
    text += "kinds\n";
    for (int32_t k = 1; k <= TYPES_COUNT; ++k) {
        const int64_t count = result.kinds[static_cast<size_t>(k)];
        if (count == 0) continue;
        std::string name(TypesName(static_cast<Types>(k)));
        name.resize(24, ' ');
        text += "  " + name + std::to_string(count) + "\n";
    }
    return text;
}

std::string ReportText(const std::vector<ReportRow>& rows, int64_t spins) {
    std::string text = "spins per machine and luck: " + std::to_string(spins) + "\n";
    text += "theme          rtp base  rtp streak  hit base  hit streak  sd base  sd streak\n";
    for (const ReportRow& row : rows) {
        std::string name(ThemeName(row.theme));
        name.resize(13, ' ');
        char line[160];
        std::snprintf(line, sizeof line, "%s %8.2f%% %10.2f%% %8.2f%% %10.2f%% %8.2f %10.2f\n",
                      name.c_str(), row.base.Rtp() * 100, row.streak.Rtp() * 100,
                      row.base.HitRate() * 100, row.streak.HitRate() * 100, row.base.Sd(),
                      row.streak.Sd());
        text += line;
    }
    return text;
}

nlohmann::json ReportJson(const std::vector<ReportRow>& rows, int64_t spins) {
    nlohmann::json machines = nlohmann::json::array();
    for (const ReportRow& row : rows) {
        const auto figures = [](const SimulationResult& r) {
            return nlohmann::json{{"lb", r.lb ? *r.lb : 0},
                                  {"rtp", r.Rtp()},
                                  {"hit_rate", r.HitRate()},
                                  {"sd", r.Sd()}};
        };
        machines.push_back({{"theme", ThemeName(row.theme)},
                            {"base", figures(row.base)},
                            {"streak", figures(row.streak)}});
    }
    return {{"spins", spins}, {"machines", machines}};
}

}  // namespace kestrune::sim
