#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/sandbox/sandbox_store.hpp"

namespace CLI {
class App;
}

namespace kestrune {

// The store's settings, from the command line or the environment.
struct StoreSettings {
    StoreMode mode = StoreMode::Ask;  // --store, KESTRUNE_STORE
    // --store-public-key, KESTRUNE_STORE_PUBLIC_KEY: the key receipts are checked against;
    // empty: the sandbox store's own, from its folder.
    std::string public_key_file{};
};

// "ask", "confirm", "cancel" or "fail".
std::optional<StoreMode> ParseStoreMode(std::string_view text);
std::string_view NameOf(StoreMode mode);

// Adds --store and --store-public-key (each also read from its environment variable, and listed
// by --help); their values are checked as they are parsed.
void AddStoreOptions(CLI::App& cli, StoreSettings& settings);

}  // namespace kestrune
