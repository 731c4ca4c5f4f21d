/*
 * Turns the store's flags and environment variables into a StoreSettings. One table of names and
 * modes serves both directions, text to mode and mode to text, so the two cannot disagree. The
 * options write through the reference passed in, so that object has to outlive the parsing of the
 * command line.
 */
#include "platform/store/store_options.hpp"

#include <array>
#include <utility>

#include <CLI/CLI.hpp>

namespace kestrune {
namespace {

// A mode needs its entry here to be parsed and named. The option's help, type name and error text
// spell the names out separately and have to follow.
constexpr std::array<std::pair<std::string_view, StoreMode>, 4> MODES = {{
    {"ask", StoreMode::Ask},
    {"confirm", StoreMode::Confirm},
    {"cancel", StoreMode::Cancel},
    {"fail", StoreMode::Fail},
}};

}  // namespace

std::optional<StoreMode> ParseStoreMode(std::string_view text) {
    for (const auto& [name, mode] : MODES) {
        if (name == text) return mode;
    }
    return std::nullopt;
}

std::string_view NameOf(StoreMode mode) {
    for (const auto& [name, listed] : MODES) {
        if (listed == mode) return name;
    }
    // A mode without an entry in MODES reads as "ask".
    return "ask";
}

void AddStoreOptions(CLI::App& cli, StoreSettings& settings) {
    cli.add_option_function<std::string>(
           "--store",
           [&settings](const std::string& text) {
               // The check below runs first and refuses unknown text, so the fallback merely
               // unwraps the optional.
               settings.mode = ParseStoreMode(text).value_or(StoreMode::Ask);
           },
           "How the sandbox store answers a purchase: ask (the player confirms or cancels), "
           "confirm or cancel at once (scripted runs), or fail (the store cannot be reached)")
        ->type_name("ask|confirm|cancel|fail")
        ->envname("KESTRUNE_STORE")
        ->check([](const std::string& text) -> std::string {
            if (ParseStoreMode(text)) return {};
            return "expected ask, confirm, cancel or fail";
        })
        ->default_str("ask");
    cli.add_option("--store-public-key", settings.public_key_file,
                   "The store's public key (a file of 64 hex digits) that receipts are checked "
                   "against; by default the sandbox store's own, from its folder")
        ->type_name("FILE")
        ->envname("KESTRUNE_STORE_PUBLIC_KEY");
}

}  // namespace kestrune
