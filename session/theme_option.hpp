#pragma once

#include <optional>
#include <string>

#include "engine/theme.hpp"

namespace CLI {
class App;
}

namespace kestrune {

// `--theme NAME`: open that machine straight away (over the lobby, which is built first).
void AddThemeOption(CLI::App& cli, std::string& theme_name);

// The machine a --theme value names: none for an empty value; for a name that is no machine's,
// an error that lists the fourteen names.
struct ThemeChoice {
    std::optional<Theme> theme;
    std::string error;
};
ThemeChoice ParseThemeOption(const std::string& theme_name);

}  // namespace kestrune
