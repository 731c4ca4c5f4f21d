/*
 * Declares the --theme option and turns its text into a theme or a message for the user.
 */
#include "session/theme_option.hpp"

#include <CLI/CLI.hpp>

namespace kestrune {

// The option writes into theme_name when the command line is parsed, so that string must live
// until then.
void AddThemeOption(CLI::App& cli, std::string& theme_name) {
    cli.add_option("--theme", theme_name, "Open this machine at once (x5, bigbonus, triplex4, ...)")
        ->type_name("NAME");
}

ThemeChoice ParseThemeOption(const std::string& theme_name) {
    if (theme_name.empty()) return {};
    if (const auto theme = ParseTheme(theme_name)) return {.theme = theme, .error = {}};
    std::string names;
    // Themes are numbered from 1, so the loop includes THEME_COUNT itself.
    for (int32_t number = 1; number <= THEME_COUNT; ++number) {
        if (!names.empty()) names += ", ";
        names += ThemeName(static_cast<Theme>(number));
    }
    // The name is quoted as given, cut short: it comes from the command line.
    const std::string shown =
        theme_name.size() > 40 ? theme_name.substr(0, 40) + "..." : theme_name;
    return {.theme = std::nullopt,
            .error = "unknown theme \"" + shown + "\"; the themes are: " + names};
}

}  // namespace kestrune
