// The stored stops text comes from the player's preferences store: whatever it holds, opening a
// theme must leave every stop inside its strip.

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

    kestrune::MachineTables tables;
    kestrune::SpinState state;
    const auto read = [&](const std::string&, const std::string&) { return text; };
    kestrune::LoadTheme(3, tables, state, read);  // strips to keep for a number without tables
    kestrune::LoadTheme(theme, tables, state, read);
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
