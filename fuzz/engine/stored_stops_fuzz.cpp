// The stored stops text comes from the player's preferences store: whatever it holds, opening a
// theme must leave every stop inside its strip. The themes' tables (their line tables take a
// good part of a millisecond to build) are made once; each input goes through the stops part of
// opening a theme, the same code LoadTheme runs.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/load_theme.hpp"
#include "engine/reel_window.hpp"
#include "engine/stored_stops.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int32_t theme = static_cast<int32_t>(data[0] % 17);  // a few numbers without tables
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    // Each number as opened after theme 3, whose strips a number without tables keeps.
    static const std::array<kestrune::MachineTables, 17> prepared = [] {
        std::array<kestrune::MachineTables, 17> all;
        const auto none = [](const std::string&, const std::string& fallback) { return fallback; };
        for (int32_t n = 0; n < 17; ++n) {
            kestrune::SpinState scratch;
            kestrune::LoadTheme(3, all[static_cast<size_t>(n)], scratch, none);
            kestrune::LoadTheme(n, all[static_cast<size_t>(n)], scratch, none);
        }
        return all;
    }();
    const kestrune::MachineTables& tables = prepared[static_cast<size_t>(theme)];
    kestrune::SpinState state;
    const auto read = [&](const std::string&, const std::string&) { return text; };
    kestrune::RestoreStops(theme, tables, state, read);
    for (int32_t m = 0; m < tables.MACHINE; ++m) {
        for (int32_t r = 0; r < 3; ++r) {
            const int32_t s = state.reel_index[static_cast<size_t>(m)][static_cast<size_t>(r)];
            if (s < 0 || s >= static_cast<int32_t>(tables.REEL[static_cast<size_t>(r)].size())) {
                std::abort();
            }
            kestrune::GetItem(tables, state, m, r);
        }
    }
    const auto parsed = kestrune::ParseStoredStops(text, std::array<int32_t, 3>{40, 40, 40});
    if (parsed && kestrune::ParseStoredStops(kestrune::StoredStopsText(*parsed),
                                             std::array<int32_t, 3>{40, 40, 40}) != parsed) {
        std::abort();
    }
    return 0;
}
