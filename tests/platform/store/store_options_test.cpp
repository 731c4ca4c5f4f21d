// The store's flags: the four modes, from the command line or the environment, and nothing else.
#include "platform/store/store_options.hpp"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>
#include <stdlib.h>

namespace kestrune {
namespace {

// The settings are handed back after a failed parse too, so is_ok has to be checked before they
// mean anything.
struct Parsed {
    bool is_ok = false;
    StoreSettings settings;
};

Parsed Parse(std::vector<std::string> arguments) {
    CLI::App cli;
    Parsed parsed;
    AddStoreOptions(cli, parsed.settings);
    // CLI11 takes a vector of arguments from its back, so {"--store", "ask"} must go in as {"ask",
    // "--store"}.
    std::reverse(arguments.begin(), arguments.end());
    try {
        cli.parse(arguments);
        parsed.is_ok = true;
    } catch (const CLI::ParseError&) {
    }
    return parsed;
}

TEST(StoreOptions, TheModeIsOneOfFourAndAsksByDefault) {
    const std::pair<const char*, StoreMode> modes[] = {{"ask", StoreMode::Ask},
                                                       {"confirm", StoreMode::Confirm},
                                                       {"cancel", StoreMode::Cancel},
                                                       {"fail", StoreMode::Fail}};
    for (const auto& [name, mode] : modes) {
        const Parsed parsed = Parse({"--store", name});
        EXPECT_TRUE(parsed.is_ok) << name;
        EXPECT_EQ(parsed.settings.mode, mode) << name;
        EXPECT_EQ(NameOf(mode), name);
    }
    // Relies on KESTRUNE_STORE being unset while the test runs.
    EXPECT_EQ(Parse({}).settings.mode, StoreMode::Ask);
    // Case counts, and so do spaces: "Ask" and "confirm " are refused, as is an empty value.
    for (const char* wrong : {"", "Ask", "yes", "confirm "}) {
        EXPECT_FALSE(Parse({"--store", wrong}).is_ok) << '"' << wrong << '"';
    }
    const Parsed key = Parse({"--store-public-key", "/keys/store.pub"});
    EXPECT_EQ(key.settings.public_key_file, "/keys/store.pub");
}

TEST(StoreOptions, TheEnvironmentGivesThemToo) {
    ::setenv("KESTRUNE_STORE", "cancel", 1);
    ::setenv("KESTRUNE_STORE_PUBLIC_KEY", "/keys/other.pub", 1);
    // The variables are read during the parse, so they are set before it. They are removed before
    // the first check, so a failure cannot leave them to change another test's defaults.
    const Parsed parsed = Parse({});
    ::unsetenv("KESTRUNE_STORE");
    ::unsetenv("KESTRUNE_STORE_PUBLIC_KEY");
    EXPECT_TRUE(parsed.is_ok);
    EXPECT_EQ(parsed.settings.mode, StoreMode::Cancel);
    EXPECT_EQ(parsed.settings.public_key_file, "/keys/other.pub");
}

}  // namespace
}  // namespace kestrune
