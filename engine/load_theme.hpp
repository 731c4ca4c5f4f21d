#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/machine_tables.hpp"
#include "engine/spin_state.hpp"

namespace kestrune {

// Reads a stored text by key, returning the given default when the key is absent.
using StoredTextReader =
    std::function<std::string(const std::string& key, const std::string& fallback)>;

// The table part of opening a theme: loads the theme's tables into `tables`, gives every
// machine fresh per-machine state and restores its last stops from the store (the default stops
// when nothing sensible is stored). A number outside 1 to 14 keeps the previous strips and
// paytable and falls back to the stops 0|0|0. `_theme` is left alone: the caller sets it once
// the screen is built. The lucky streak is not part of a theme and is kept.
void LoadTheme(int32_t theme_number, MachineTables& tables, SpinState& state,
               const StoredTextReader& read);

// The stops part of it on its own: each machine's last stops from the store, the default stops
// when nothing sensible is stored, every stop inside `tables`' strips.
void RestoreStops(int32_t theme_number, const MachineTables& tables, SpinState& state,
                  const StoredTextReader& read);

}  // namespace kestrune
