/*
 * Puts a theme's constants into the machine tables, resets the spin state and brings back the
 * stops each machine last stood on. LoadTheme copies the strips before RestoreStops checks stops
 * against their lengths, and builds the line tables last, from the finished strips, paytable and
 * payline count. Stored text comes through the caller's reader, and text that does not parse falls
 * back to the theme's default stops.
 */
#include "engine/load_theme.hpp"

#include <algorithm>
#include <limits>
#include <string_view>

#include "engine/stored_stops.hpp"
#include "engine/theme_table.hpp"

namespace kestrune {

namespace {

// The default stops of a machine, each taken modulo its strip so that a theme number without
// tables of its own (which keeps the previous strips) still stops inside them.
Stops DefaultStops(std::string_view part, const std::array<int32_t, 3>& lengths) {
    // These limits are beyond any strip, so fitting the stops to the real lengths is left to the
    // modulo below.
    constexpr int32_t ANY = std::numeric_limits<int32_t>::max();
    const std::array<int32_t, 3> unbounded = {ANY, ANY, ANY};
    const Stops parsed = ParseStoredStops(part, unbounded).value_or(Stops{0, 0, 0});
    Stops stops{};
    // Stop 25 on a strip of 22 becomes 3; an empty strip gives 0 rather than a division by zero.
    for (size_t r = 0; r < 3; ++r)
        stops[r] = lengths[r] > 0 ? parsed[r] % lengths[r] : 0;
    return stops;
}

}  // namespace

// Expects the strips and MACHINE to be set already. Machines beyond the clamped count keep the
// stops they have.
void RestoreStops(int32_t theme_number, const MachineTables& tables, SpinState& state,
                  const StoredTextReader& read) {
    const std::string_view defaults =
        IsThemeNumber(theme_number) ? ThemeTableOf(static_cast<Theme>(theme_number)).default_stops
                                    : std::string_view("0|0|0");
    std::array<int32_t, 3> lengths{};
    for (size_t r = 0; r < 3; ++r)
        lengths[r] = static_cast<int32_t>(tables.REEL[r].size());
    const int32_t machines = std::clamp(tables.MACHINE, 0, MAX_MACHINES);
    for (int32_t m = 0; m < machines; ++m) {
        const std::string_view part = DefaultStopsPart(defaults, m);
        const std::string stored = read(StoredStopsKey(theme_number, m), std::string(part));
        state.reel_index[static_cast<size_t>(m)] =
            ParseStoredStops(stored, lengths).value_or(DefaultStops(part, lengths));
    }
}

void LoadTheme(int32_t theme_number, MachineTables& tables, SpinState& state,
               const StoredTextReader& read) {
    // Values for a number without a table of its own; its strips, paytable and lucky values stay
    // as the previous theme left them.
    tables.MACHINE = 1;
    tables.PAYLINES = 1;
    tables.MULTIPLE = 3;
    if (IsThemeNumber(theme_number)) {
        const auto theme = static_cast<Theme>(theme_number);
        const ThemeTable& table = ThemeTableOf(theme);
        for (size_t r = 0; r < 3; ++r) {
            tables.REEL[r].assign(table.strips[r].begin(), table.strips[r].end());
        }
        tables.PAYOUT.assign(table.payout.begin(), table.payout.end());
        // Other themes leave the wheel untouched, and BuildLineTables reads it for bigbonus alone.
        if (theme == Theme::bigbonus) tables.BONUS.assign(BONUS_WHEEL.begin(), BONUS_WHEEL.end());
        tables.PAYLINES = table.paylines;
        tables.MULTIPLE = table.multiple;
        tables.MACHINE = table.machines;
        tables.LUCKY_BASE = table.lucky_base;
        tables.LUCKY_BONUS = table.lucky_bonus;
    }

    // Clears all machine slots, not just those this theme uses, so nothing remains from a theme
    // with more machines. It must precede RestoreStops, whose stops it would otherwise zero.
    for (int32_t m = 0; m < MAX_MACHINES; ++m) {
        const auto i = static_cast<size_t>(m);
        state.reel_item[i] = {};
        state.reel_adjust[i] = {};
        state.reel_index[i] = {};
        state.win_machine[i] = 0;
        state.win_line[i] = {};
        state.win_type[i].fill(static_cast<Types>(0));  // no kind until the first spin
        for (auto& marks : state.win_position[i])
            marks = {-1, -1, -1};
    }
    RestoreStops(theme_number, tables, state, read);
    // Must be set before the build, which evaluates this many paylines and records the count that
    // spins are checked against.
    tables._payline = tables.PAYLINES;
    // An unknown number passes theme 0, which yields empty tables and so also discards those of
    // the previous theme.
    tables.line_tables = BuildLineTables(
        tables, IsThemeNumber(theme_number) ? static_cast<Theme>(theme_number) : Theme{});
}

}  // namespace kestrune
