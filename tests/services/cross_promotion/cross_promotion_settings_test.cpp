/*
 * Checks how the cross-promotion's addresses are accepted, read from the command line or the
 * environment, and turned into the one URL the game asks for. The first tests feed raw text to the
 * server check and to the URL built on it. The flag tests go through a helper that parses a
 * made-up command line into a settings object, so a refusal shows up as error text. The last test
 * joins settings and cache folder into a context, where an empty cross URL means nothing is
 * fetched.
 */
#include "services/cross_promotion/cross_promotion_settings.hpp"

#include <cstdlib>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

namespace kestrune {
namespace {

// An accepted address comes back normalised: the host in lower case and a lone trailing slash
// dropped, while an explicit port stays. Even a bare "?" is refused, and 99999 is above the
// highest port, 65535.
TEST(PromoServer, IsASchemeAHostAndAPortAtMost) {
    const struct {
        const char* text;
        const char* origin;  // nullptr: refused
    } cases[] = {
        {"https://promo.example.org", "https://promo.example.org"},
        {"https://Promo.Example.Org:8443/", "https://promo.example.org:8443"},
        {"http://127.0.0.1:8000", "http://127.0.0.1:8000"},
        {"http://localhost:8000/", "http://localhost:8000"},
        {"http://promo.example.org", nullptr},  // plain http away from this computer
        {"ftp://promo.example.org", nullptr},
        {"https://promo.example.org/cross/", nullptr},
        {"https://promo.example.org/?title=x", nullptr},
        {"https://promo.example.org/?", nullptr},
        {"https://promo.example.org#top", nullptr},
        {"https://player@promo.example.org", nullptr},
        {"https://promo.example.org:99999", nullptr},
        {"promo.example.org", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto origin = PromoServerOrigin(c.text);
        if (c.origin == nullptr) {
            EXPECT_FALSE(origin) << c.text;
        } else {
            EXPECT_EQ(origin, c.origin) << c.text;
        }
    }
}

TEST(PromoServer, GivesTheCrossUrl) {
    // The trailing slash goes before the path is added, so the port is followed by a single slash.
    EXPECT_EQ(CrossUrl("https://promo.example.org:8443/"),
              "https://promo.example.org:8443/cross/?title=kestrune");
    EXPECT_EQ(CrossUrl(""), "");
    EXPECT_EQ(CrossUrl("http://promo.example.org"), "");
}

// Parses a command line with the cross-promotion's flags; "" when it was taken, else the error.
std::string Parse(std::vector<std::string> args, CrossPromotionSettings& settings) {
    CLI::App cli;
    AddCrossPromotionOptions(cli, settings);
    // CLI11 takes the first entry as the program's name, so without this the first flag would be
    // skipped.
    args.insert(args.begin(), "kestrune");
    std::vector<const char*> argv;
    // The pointers borrow from the strings in args, which must not change from here until parsing
    // is done.
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    try {
        cli.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& error) {
        return error.what();
    }
    return {};
}

class PromotionFlags : public ::testing::Test {
  protected:
    // Environment variables belong to the whole process. GoogleTest runs this even after a failed
    // ASSERT, so no value reaches the next test.
    void TearDown() override {
        for (const char* name :
             {"KESTRUNE_PROMO_SERVER", "KESTRUNE_REVIEW_URL", "KESTRUNE_COMPANY_URL"}) {
            ::unsetenv(name);
        }
    }
};

TEST_F(PromotionFlags, DefaultToNoServerAndTheGamesOwnPages) {
    CrossPromotionSettings settings;
    ASSERT_EQ(Parse({}, settings), "");
    EXPECT_EQ(settings.promo_server, "");
    EXPECT_EQ(settings.review_url, DEFAULT_REVIEW_URL);
    EXPECT_EQ(settings.company_url, DEFAULT_COMPANY_URL);
}

TEST_F(PromotionFlags, AreTakenFromTheCommandLineOrTheEnvironment) {
    ::setenv("KESTRUNE_PROMO_SERVER", "https://env.example.org", 1);
    ::setenv("KESTRUNE_REVIEW_URL", "https://env.example.org/rate", 1);
    CrossPromotionSettings settings;
    ASSERT_EQ(Parse({"--company-url", "https://flag.example.org/games"}, settings), "");
    EXPECT_EQ(settings.promo_server, "https://env.example.org");
    EXPECT_EQ(settings.review_url, "https://env.example.org/rate");
    EXPECT_EQ(settings.company_url, "https://flag.example.org/games");

    // The environment still names env.example.org here, which is what makes this a test of
    // precedence.
    CrossPromotionSettings flagged;
    ASSERT_EQ(Parse({"--promo-server", "https://flag.example.org:8443"}, flagged), "");
    EXPECT_EQ(flagged.promo_server, "https://flag.example.org:8443");  // the flag wins
}

TEST_F(PromotionFlags, RefuseAddressesTheGameWouldNotUse) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--promo-server", "http://promo.example.org"},
             {"--promo-server", "https://promo.example.org/cross/"},
             {"--review-url", "market://details?id=com.brindlecap.kestrune"},
             {"--company-url", "http://kestrune.example.org/"},
         }) {
        CrossPromotionSettings settings;
        EXPECT_NE(Parse(args, settings), "") << args[0] << " " << args[1];
    }
    ::setenv("KESTRUNE_PROMO_SERVER", "file:///etc", 1);
    // The bad variable is set only after the loop, since earlier it could have caused the refusals
    // expected of the flags.
    CrossPromotionSettings settings;
    EXPECT_NE(Parse({}, settings), "");
}

TEST(CrossPromotionContext, FetchesNothingWithoutAServerOrACacheFolder) {
    CrossPromotionSettings settings;
    settings.promo_server = "https://promo.example.org";
    const auto with_all = MakeCrossPromotionContext(settings, nullptr, nullptr, "/c/kestrune");
    EXPECT_EQ(with_all.cross_url, "https://promo.example.org/cross/?title=kestrune");
    EXPECT_EQ(with_all.cache_folder, "/c/kestrune");
    // Either missing piece is enough to empty the URL: here the folder, below the server.
    EXPECT_EQ(MakeCrossPromotionContext(settings, nullptr, nullptr, std::nullopt).cross_url, "");
    EXPECT_EQ(MakeCrossPromotionContext({}, nullptr, nullptr, "/c/kestrune").cross_url, "");
}

}  // namespace
}  // namespace kestrune
