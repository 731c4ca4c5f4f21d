/*
 * Turns command arguments into engine values, and engine results into text or JSON.
 * ParseThemeArgument comes first, because ParseStopsArgument checks the stops against that theme's
 * strips; together they supply what Eval needs to score one position in a fresh state of its own.
 * SimulationJson and SimulationText present a finished result, one for programs and one for
 * reading. The help texts name the figures by hand, so a figure added or renamed has to be changed
 * there as well.
 */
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

Result<Theme> ParseThemeArgument(const std::string& name) {
    const auto theme = ParseTheme(name);
    if (!theme) return Failure("unknown theme \"" + name + "\" (known: " + KnownThemes() + ")");
    return *theme;
}

Result<std::array<int32_t, 3>> ParseStopsArgument(const std::string& text, Theme theme) {
    // The parser gets the largest int32_t as the limit of each reel, which leaves the check
    // against the strip to the loop below, where the message can name the reel and its range.
    constexpr int32_t ANY = std::numeric_limits<int32_t>::max();
    const auto stops = ParseStoredStops(text, std::array<int32_t, 3>{ANY, ANY, ANY}, ',');
    if (!stops) return Failure("--stops must be three indexes S0,S1,S2, got \"" + text + "\"");
    const ThemeTable& table = ThemeTableOf(theme);
    for (size_t r = 0; r < 3; ++r) {
        const auto length = static_cast<int32_t>(table.strips[r].size());
        // Stops count from 0, so a strip of 22 ends at 21, and 22 is refused with "(0 to 21)".
        if ((*stops)[r] >= length) {
            return Failure("stop " + std::to_string((*stops)[r]) + " of reel " + std::to_string(r) +
                           " is outside its strip (0 to " + std::to_string(length - 1) + ")");
        }
    }
    return *stops;
}

// The stops must already lie on the theme's strips, as ParseStopsArgument checks; they are not
// tested again here.
nlohmann::json Eval(const EvalRequest& request) {
    MachineTables tables;
    SpinState state;
    // The callback answers each lookup with its fallback, so the theme loads with default settings
    // and the result depends on the request alone.
    LoadTheme(static_cast<int32_t>(request.theme), tables, state,
              [](const std::string&, const std::string& fallback) { return fallback; });
    tables._theme = request.theme;
    // Comes after the load, so that loading cannot replace the requested value.
    if (request.multiple) tables.MULTIPLE = *request.multiple;
    // The order counts: the stops go in, GetItem runs for each reel, and GetWin follows the last
    // of them, because a payline runs across the reels. The index 0 is the one machine of the
    // state that is used here.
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
    // Each payline played is evaluated on its own for the listing, losing ones included, while the
    // total below is what GetWin left in win_machine[0].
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
    // Counts are indexed by the kind's own value, from 1 to TYPES_COUNT inclusive, so entry 0 is
    // left out. Kinds that did not come up get no key, and a reader must take a missing one as
    // zero. The bands, by contrast, are all listed.
    for (int32_t k = 1; k <= TYPES_COUNT; ++k) {
        const int64_t count = result.kinds[static_cast<size_t>(k)];
        if (count > 0) kinds[std::string(TypesName(static_cast<Types>(k)))] = count;
    }
    // A kind can stand here and be missing from `kinds`: a spin counts there once, under its best
    // kind, while this adds up what the paylines of each kind paid.
    nlohmann::json kind_wins = nlohmann::json::object();
    for (int32_t k = 1; k <= TYPES_COUNT; ++k) {
        const int64_t paid = result.kind_wins[static_cast<size_t>(k)];
        if (paid > 0) kind_wins[std::string(TypesName(static_cast<Types>(k)))] = paid;
    }
    nlohmann::json bands = nlohmann::json::object();
    for (int32_t b = 0; b < RETURN_BANDS; ++b) {
        bands[std::string(RETURN_BAND_NAMES[static_cast<size_t>(b)])] =
            result.bands[static_cast<size_t>(b)];
    }
    // Rates stay plain ratios here, 0.95 where SimulationText prints "95.000 %". lb is null when
    // the luck has no fixed percentage.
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
                          {"kinds", kinds},
                          {"kind_wins", kind_wins},
                          {"bands", bands},
                          {"bonus_spins", result.bonus_spins}};
    // These two keys exist for live luck alone, so a reader must not expect them in other runs.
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
        // Pads to 24 so that the counts line up; a longer name would be cut to 24.
        name.resize(24, ' ');
        text += "  " + name + std::to_string(count);
        const int64_t paid = result.kind_wins[static_cast<size_t>(k)];
        if (paid > 0) text += " (won " + std::to_string(paid) + ")";
        text += "\n";
    }
    text += "bands\n";
    for (int32_t b = 0; b < RETURN_BANDS; ++b) {
        std::string name(RETURN_BAND_NAMES[static_cast<size_t>(b)]);
        name.resize(24, ' ');
        text += "  " + name + std::to_string(result.bands[static_cast<size_t>(b)]) + "\n";
    }
    if (result.bonus_spins > 0) text += "bonus spins  " + std::to_string(result.bonus_spins) + "\n";
    return text;
}

// The names must match the keys of the JSON that Eval returns.
std::string EvalFiguresHelp() {
    return "Figures:\n"
           "  window   codes of rows 0 (bottom), 1 (centre) and 2 (top) of each reel, before the "
           "nudge\n"
           "  adjust   each reel's nudge: +1 slides the bottom row to the centre, -1 the top row, "
           "0 "
           "none\n"
           "  lines    each payline played: its win kind, amount in credits and marks (-1: the "
           "reel takes no part)\n"
           "  total    the machine's win, the sum of its paylines";
}

// Names follow the labels of SimulationText; the JSON spells them with underscores, and `kind
// wins` appears in the text as "(won ...)" after a kind's count.
std::string SimulateFiguresHelp() {
    return "Figures (per spin of all the machine's reel sets, against the whole stake):\n"
           "  lb           the fixed luck percentage of base or streak luck (none for live)\n"
           "  stake total  credits staked over all spins; win total: credits won\n"
           "  rtp          win total per credit staked\n"
           "  hit rate     share of spins that win anything\n"
           "  sd           volatility: standard deviation of one spin's win, in stakes\n"
           "  max win      the largest win of one spin\n"
           "  in streak    live: share of spins played inside a lucky streak\n"
           "  refills      live: times the bankroll could not pay a stake and was refilled\n"
           "  kinds        spins by the best win kind of their paylines (none: no win)\n"
           "  kind wins    credits paid by the paylines of each kind\n"
           "  bands        spins by their win: 0, under 1x, 1-2x, 2-5x, 5-20x, 20-100x, 100x+ the "
           "stake\n"
           "  bonus spins  spins that start the bonus wheel (bigbonus)";
}

}  // namespace kestrune::sim
