// The controller and the game services: what a paid spin reports, and the leaderboard and
// achievements buttons asking for a sign-in first.
#include "session/game.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/game_services/desktop_game_services.hpp"
#include "platform/game_services/game_services.hpp"
#include "services/game_services/game_service_ids.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Game services that write down every call, with a player signed in or not; reports are taken.
class RecordingServices final : public GameServices {
  public:
    // Set this before the game is created if the sign-in at creation should already see it.
    bool is_signed_in = false;
    std::vector<std::string> calls;

    bool IsAuthenticated() const override { return is_signed_in; }
    // The answer arrives before this returns, and the prompt asked for isn't written down.
    void Authenticate(SignInPrompt, std::function<void(SignInStatus)> on_status) override {
        calls.push_back("Authenticate");
        if (on_status) on_status(is_signed_in ? SignInStatus::Success : SignInStatus::NeedsSignIn);
    }
    void ShowLeaderboard(std::string_view id) override {
        calls.push_back("ShowLeaderboard " + std::string(id));
    }
    void ShowAchievements() override { calls.push_back("ShowAchievements"); }
    // The callback is never run, so a caller gets no scores from this fake.
    void LoadScores(const ScoreQuery&, std::function<void(const LoadedScores&)>) override {
        calls.push_back("LoadScores");
    }
    void ReportScore(int64_t value, std::string_view id,
                     std::function<void(bool)> on_done) override {
        calls.push_back("ReportScore " + std::to_string(value) + " " + std::string(id));
        if (on_done) on_done(true);
    }
    void ReportProgress(std::string_view id, double progress,
                        std::function<void(bool)> on_done) override {
        // The cast drops any fraction, so 100.0 is written as "100", the form the expected strings
        // use.
        calls.push_back("ReportProgress " + std::string(id) + " " +
                        std::to_string(static_cast<int>(progress)));
        if (on_done) on_done(true);
    }
};

// Must match the text ReportScore writes down, character for character, because the calls are
// compared as strings.
std::string Score(int64_t value) {
    return "ReportScore " + std::to_string(value) + " " +
           std::string(GameServiceIds::leaderboard_total_wins);
}

std::string Unlock(std::string_view id) {
    return "ReportProgress " + std::string(id) + " 100";
}

// The score posted is the new total, not the win: 12'000 + 40 gives 12'040. Reel sets left out of
// a case have no winning kind.
TEST(SpinReports, AWinPostsTheTotalAndEachReelSetsSpecialKinds) {
    const std::string cherry = Unlock(GameServiceIds::achievement_triple_cherry);
    const struct {
        const char* what;
        bool is_signed_in;
        int64_t win;
        std::vector<std::pair<int, Types>> kinds;  // reel set, kind on its payline
        std::vector<std::string> reported;
    } cases[] = {
        {"a losing spin", true, 0, {}, {}},
        {"a small win", true, 40, {{1, Types::trivial}}, {Score(12'040)}},
        {"a triple cherry on two reel sets",
         true,
         600,
         {{0, Types::triple_cherry}, {2, Types::triple_cherry}, {3, Types::trivial}},
         {Score(12'600), cherry, cherry}},
        {"a win signed out", false, 600, {{0, Types::triple_cherry}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the game that holds a pointer to it, so it is destroyed after the game.
        RecordingServices services;
        services.is_signed_in = c.is_signed_in;
        testing::TestGame h({.game_services = &services});
        Game& game = h.Open(Theme::triplex4);
        // The cases name reel sets up to index 3, so the theme has to have four.
        ASSERT_EQ(game.tables.MACHINE, 4);
        // Creating the game already called Authenticate, which would otherwise stand first in the
        // list.
        services.calls.clear();
        // Clears each payline of each set, so that only the kinds given by the case can lead to a
        // report.
        for (auto& machine : game.spin.win_type)
            machine.fill(Types::none);
        for (const auto& [machine, kind] : c.kinds)
            game.spin.win_type[static_cast<std::size_t>(machine)][0] = kind;
        game.spin._win = c.win;
        game.ReportSpinResult(12'000 + c.win);
        // Order and repeats count: the score comes first, then one unlock for each reel set with a
        // triple cherry, so two sets give two. The trivial kind on set 3 adds nothing.
        EXPECT_EQ(services.calls, c.reported);
    }
}

TEST(SpinReports, TheSignInAtCreationAsksForNoPrompt) {
    RecordingServices services;
    testing::TestGame h({.game_services = &services});
    h.Start();
    // ElementsAre matches the whole list, so a second call of any kind would fail this too.
    EXPECT_THAT(services.calls, ElementsAre("Authenticate"));
}

// The whole game on the desktop's game services, past its daily bonus.
struct ServiceButtons : ::testing::Test {
    // Members are initialised in the order they are declared, so run must stay first: the two
    // references below are taken from it, and the services are fetched once the game has started.
    testing::TestGame run;
    Game& game = run.Start();
    DesktopGameServices& services = *run.game_services();

    // A failed ASSERT here makes GoogleTest skip the test's body, so no button is tapped with the
    // daily bonus still open.
    void SetUp() override { ASSERT_TRUE(run.CollectDaily()); }

    std::string OpenScreen() {
        // With no screen open the result is "", which lets the tests compare names without a null
        // check.
        const Element* screen = services.OpenScreen();
        return screen != nullptr ? screen->name : "";
    }
};

// Follows one player through a refused sign-in, an accepted one and a later press. The button's
// request outlives the dialog: accepting it opens the board, while Escape drops the request, so
// the next press starts over.
TEST_F(ServiceButtons, TheRankingButtonSignedOutAsksForASignInAndThenOpensTheBoard) {
    ASSERT_FALSE(services.IsAuthenticated());
    ASSERT_TRUE(run.app().TapName("RankingButton"));
    EXPECT_EQ(OpenScreen(), "SignInDialog");
    run.app().Key("Escape");
    EXPECT_EQ(OpenScreen(), "") << "refused: nothing opens";

    ASSERT_TRUE(run.app().TapName("RankingButton"));
    EXPECT_EQ(OpenScreen(), "SignInDialog") << "each press asks again";
    run.app().Type("Ada");  // in place of the name offered
    run.app().Key("Return");
    EXPECT_TRUE(services.IsAuthenticated());
    EXPECT_EQ(OpenScreen(), "Leaderboard") << "without a second press";
    EXPECT_EQ(services.Record().player, "Ada");

    // Closes the board first, so the name read after the tap comes from a newly opened screen.
    run.app().Key("Escape");
    ASSERT_TRUE(run.app().TapName("RankingButton"));
    EXPECT_EQ(OpenScreen(), "Leaderboard") << "signed in: at once";
}

// Accepting the dialog leads to the screen that was asked for, here the achievements and not the
// board. The sign-in then holds for the other button, which opens its screen with no dialog.
TEST_F(ServiceButtons, TheOptionsScreensButtonsOpenTheAchievementsAndTheBoard) {
    run.game().ShowInfo(*run.game().mainView);
    ASSERT_TRUE(run.app().TapName("AcievementsText"));
    EXPECT_EQ(OpenScreen(), "SignInDialog");
    ASSERT_TRUE(run.app().TapName("SignInAccept"));  // the name offered: "Player"
    EXPECT_EQ(OpenScreen(), "Achievements");
    ASSERT_TRUE(run.app().TapName("CloseServices"));
    // The next tap needs this screen, as its leaderboard button is pressed without calling
    // ShowInfo again.
    EXPECT_NE(run.Find("MainView", "Info"), nullptr) << "the options screen is still open under it";
    ASSERT_TRUE(run.app().TapName("LeaderboardText"));
    EXPECT_EQ(OpenScreen(), "Leaderboard");
}

}  // namespace
}  // namespace kestrune
