// The consent flow with the desktop's consent service: nothing asked at start by default; under
// "required" the form asks at the first start until answered, over the daily dialog, and the
// display network starts again after it; the privacy options show the answer given and change
// it; the service's errors go to the error log.
#include <string>
#include <vector>

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ads/house/desktop_consent_service.hpp"
#include "platform/app/headless_app.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "services/ads/display_ads_script.hpp"
#include "services/ads/house_ads.hpp"
#include "session/game.hpp"
#include "session/lobby/lobby_keys.hpp"
#include "tests/services/ads/ad_test_support.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

using testing::CountIn;
using ::testing::HasSubstr;
using testing::TestGame;
using testing::TextOf;

// Options for an app with no game in it. ConsentErrors needs these because it builds a HeadlessApp
// itself, while the other tests go through TestGame and take theirs from PhoneGame.
AppOptions Phone() {
    AppOptions options;
    options.screen = Vec2{1080, 1920};
    options.dpi = 420;
    return options;
}

// The game on that phone, its consent service asking as `mode` says.
testing::TestGameOptions PhoneGame(ConsentMode mode) {
    // The ad fills stay at their defaults, so a difference between two runs comes from the consent
    // mode alone.
    return {.screen = Vec2{1080, 1920}, .dpi = 420, .ads = AdSettings{.consent = mode}};
}

// Games started on one shared folder. A second Run in the same test therefore finds what the first
// one stored, which is how a test plays a restart of the program.
class ConsentFlow : public ::testing::Test {
  protected:
    // Starts the game and lets one second pass, so that the consent service and the ad loads have
    // answered before a test looks. The caller owns the run and ends it by letting it go out of
    // scope.
    std::unique_ptr<TestGame> Run(ConsentMode mode) {
        auto run = TestGame::StartedOn(folder.Path(), PhoneGame(mode));
        run->app().Wait(1);
        return run;
    }
    // The saved answer as text: "declined", "consented", or empty while the player has given none.
    std::string Stored(TestGame& run) { return run.prefs().GetString(CONSENT_CHOICE_KEY, ""); }

    // Belongs to the fixture and so outlives the runs, which are locals of the test bodies.
    testing::TempFolder folder;
};

TEST_F(ConsentFlow, ByDefaultNothingIsAskedAndAFirstStartShowsOnlyTheDailyBonus) {
    auto run = Run(ConsentMode::NotRequired);
    EXPECT_NE(run->Find("MainView", "DailyBonus"), nullptr);
    // The consent form would lie on this same layer, so a single child that is the ad banner also
    // proves that no form is up.
    Element& over_the_game = *run->stage().FindLayer("BannerView");
    ASSERT_EQ(over_the_game.ChildCount(), 1u);
    EXPECT_EQ(over_the_game.Child(0).name, AD_BANNER);
    EXPECT_EQ(CountIn(run->stage(), "ShopView", ""), 0);
    EXPECT_TRUE(run->game().IsConsentFormAvailable()) << "the options offer the form";
    EXPECT_EQ(Stored(*run), "");
}

// The two blocks are two starts on one folder. The first ends its game before the second begins,
// and the saved answer is what carries over.
TEST_F(ConsentFlow, RequiredAsksAtTheFirstStartUntilAnswered) {
    {
        auto run = Run(ConsentMode::Required);
        HeadlessApp& app = run->app();
        ASSERT_NE(app.FindTopMost(CONSENT_FORM), nullptr);
        EXPECT_EQ(app.FindTopMost(CONSENT_CLOSE), nullptr) << "an answer is needed";
        EXPECT_EQ(TextOf(app, "ConsentAnswer"), "You have not answered yet.");
        HandleLobbyKey(run->game(), SDLK_ESCAPE);
        app.Frames(1);
        EXPECT_NE(app.FindTopMost(CONSENT_FORM), nullptr)
            << "Escape does not answer for the player";

        // The network has already asked for ads by now, so the count is taken before the answer
        // and the check below sees only what the answer sets off.
        const int loads = run->ads()->Display().LoadsAsked();
        ASSERT_TRUE(app.TapName(DO_NOT_CONSENT_BUTTON));
        EXPECT_EQ(app.FindTopMost(CONSENT_FORM), nullptr);
        EXPECT_EQ(Stored(*run), "declined");
        app.Wait(1);
        EXPECT_EQ(run->ads()->Display().LoadsAsked(), loads + 2)
            << "the network started again: a banner and an interstitial";
        // Still one: the restarted network's banner replaces the earlier one instead of lying
        // beside it.
        EXPECT_EQ(CountIn(run->stage(), "BannerView", AD_BANNER), 1);
        EXPECT_NE(run->Find("MainView", "DailyBonus"), nullptr) << "the daily dialog waited";
    }
    {
        // The mode is still Required, so it is the stored "declined" that keeps the form away.
        auto run = Run(ConsentMode::Required);
        HeadlessApp& app = run->app();
        EXPECT_EQ(app.FindTopMost(CONSENT_FORM), nullptr) << "answered once, asked no more";

        run->game().ShowPrivacyOptionsForm();
        app.Frames(2);
        EXPECT_EQ(TextOf(app, "ConsentAnswer"), "Your answer now: DO NOT CONSENT");
        ASSERT_NE(app.FindTopMost(CONSENT_CLOSE), nullptr);
        HandleLobbyKey(run->game(), SDLK_ESCAPE);  // as its close button
        app.Frames(1);
        EXPECT_EQ(app.FindTopMost(CONSENT_FORM), nullptr);
        // Leaving by Escape keeps the earlier answer; only the two answer buttons change it.
        EXPECT_EQ(Stored(*run), "declined");

        run->game().ShowPrivacyOptionsForm();
        app.Frames(2);
        // A new answer overwrites the old one, from "declined" to "consented".
        ASSERT_TRUE(app.TapName(CONSENT_BUTTON));
        EXPECT_EQ(Stored(*run), "consented");
    }
}

TEST_F(ConsentFlow, TheOptionsScreensPrivacyButtonOpensThePrivacyOptions) {
    auto run = Run(ConsentMode::NotRequired);
    Game& game = run->game();
    HeadlessApp& app = run->app();
    game.ShowInfo(*game.mainView);
    app.Frames(1);
    ASSERT_NE(run->Find("MainView", "Privacy Options"), nullptr) << "the service has its form";
    ASSERT_TRUE(app.TapName("Privacy Options"));
    app.Frames(2);
    ASSERT_NE(app.FindTopMost(CONSENT_FORM), nullptr);
    EXPECT_NE(app.FindTopMost(CONSENT_CLOSE), nullptr) << "the privacy options, which may close";
    ASSERT_TRUE(app.TapName(DO_NOT_CONSENT_BUTTON));
    EXPECT_EQ(Stored(*run), "declined");
    EXPECT_NE(run->Find("MainView", "Info"), nullptr) << "the options screen stays under it";
}

// Drives the script without a game: it hangs on the root of a bare stage, and its log callback
// collects into `lines`, so each error can be counted and read.
TEST(ConsentErrors, GoToTheErrorLogAndEndTheFlow) {
    testing::TempFolder folder;
    SecurePrefs prefs(folder.Path(), LogSink{});
    HeadlessApp app(Phone());
    HouseAds ads(app.GetApp(), prefs, {});
    std::vector<std::string> lines;
    auto& script = app.GetStage().Root().AddComponent<DisplayAdsScript>(
        ads.Display(), &ads.Consent(), [&](std::string_view line) { lines.emplace_back(line); });

    // InitAds has not run yet, so there is no consent information to build a form from. The
    // request ends in one logged line.
    script.ShowPrivacyOptionsForm();  // before the service knows anything of the player
    app.Frames(2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr("consent: privacy options form: the consent information"));

    // Fetches the consent information; half a second later a form can be shown, and the next
    // request for it logs nothing.
    script.InitAds(nullptr);
    app.Wait(0.5);
    script.ShowPrivacyOptionsForm();
    app.Frames(2);
    // Refused because the first form is still up: the log grows from one line to two and the layer
    // still holds one form.
    script.ShowPrivacyOptionsForm();  // over the first
    app.Frames(3);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[1], HasSubstr("a form is on screen"));
    EXPECT_EQ(CountIn(app.GetStage(), "BannerView", CONSENT_FORM), 1);
}

}  // namespace
}  // namespace kestrune
