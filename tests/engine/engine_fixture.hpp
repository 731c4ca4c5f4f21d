#pragma once

#include <string>

#include "engine/load_theme.hpp"
#include "engine/machine_tables.hpp"
#include "engine/reel_window.hpp"
#include "engine/spin_state.hpp"
#include "engine/theme.hpp"

namespace kestrune::testing {

// A theme loaded as a first-time player opens it (nothing stored).
struct LoadedTheme {
    MachineTables tables;
    SpinState state;

    explicit LoadedTheme(Theme theme) {
        LoadTheme(static_cast<int32_t>(theme), tables, state,
                  [](const std::string&, const std::string& fallback) { return fallback; });
        tables._theme = theme;
    }

    // Stops machine m on the given indexes and fills its windows.
    void Stop(int32_t m, int32_t s0, int32_t s1, int32_t s2) {
        state.reel_index[static_cast<size_t>(m)] = {s0, s1, s2};
        for (int32_t r = 0; r < 3; ++r)
            GetItem(tables, state, m, r);
    }
};

}  // namespace kestrune::testing
