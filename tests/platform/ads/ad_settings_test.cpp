// The ad services' settings from the command line and the environment.
#include "platform/ads/ad_settings.hpp"

#include <cstdlib>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

namespace kestrune {
namespace {

// Parses `arguments`; nothing when the command line refuses them.
std::optional<AdSettings> Parse(std::vector<std::string> arguments) {
    CLI::App cli;
    AdOptions options;
    AddAdOptions(cli, options);
    // CLI11's vector overload takes its arguments last first, so {"--ads", "nofill"} has to go in
    // as {"nofill", "--ads"}; in reading order the value would be met before its option.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::ParseError&) {
        return std::nullopt;
    }
    return options.Settings();
}

TEST(AdSettings, FromTheCommandLine) {
    using enum AdFill;
    // --ads sets both networks and the option for one network overrides it there: "--ads fail
    // --video-ads fill" gives Fail for display and Fill for video. Values match by exact case, so
    // "Fill" is refused like an unknown word.
    const struct {
        std::vector<std::string> arguments;
        std::optional<AdSettings> settings;
    } cases[] = {
        {{}, AdSettings{Fill, Fill, ConsentMode::NotRequired}},
        {{"--ads", "nofill"}, AdSettings{NoFill, NoFill, ConsentMode::NotRequired}},
        {{"--ads", "fail", "--video-ads", "fill"},
         AdSettings{Fail, Fill, ConsentMode::NotRequired}},
        {{"--display-ads", "nofill"}, AdSettings{NoFill, Fill, ConsentMode::NotRequired}},
        {{"--consent", "required"}, AdSettings{Fill, Fill, ConsentMode::Required}},
        {{"--consent", "not-required"}, AdSettings{Fill, Fill, ConsentMode::NotRequired}},
        {{"--ads", "sometimes"}, std::nullopt},
        {{"--video-ads", "Fill"}, std::nullopt},
        {{"--consent", "yes"}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.arguments)
            line += a + " ";
        EXPECT_EQ(Parse(c.arguments), c.settings) << line;
    }
}

TEST(AdSettings, FromTheEnvironmentUnlessTheCommandLineSaysOtherwise) {
    ::setenv("KESTRUNE_ADS", "nofill", 1);
    ::setenv("KESTRUNE_CONSENT", "required", 1);
    // Both variables must be set before Parse runs. They are unset again before the checks, so
    // neither a failed check nor a later test finds them.
    const auto from_environment = Parse({});
    // The option beats KESTRUNE_ADS for display ads only; video ads and consent still come from
    // the environment.
    const auto overridden = Parse({"--display-ads", "fail"});
    ::unsetenv("KESTRUNE_ADS");
    ::unsetenv("KESTRUNE_CONSENT");
    using enum AdFill;
    EXPECT_EQ(from_environment, (AdSettings{NoFill, NoFill, ConsentMode::Required}));
    EXPECT_EQ(overridden, (AdSettings{Fail, NoFill, ConsentMode::Required}));
}

}  // namespace
}  // namespace kestrune
