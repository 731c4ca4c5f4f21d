// The same session played twice, from the same seed, shows the same screens: the element tree
// and the painted picture are identical to the byte, during a win presentation too.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "play/spin/spin_cycle.hpp"
#include "session/game.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

using testing::TestGame;

struct Session {
    std::vector<std::string> dumps;
    std::vector<std::vector<uint8_t>> pictures;
};

// A machine opened, auto-spin until a spin wins, the screen taken mid-presentation and again
// two seconds later.
Session Play(Theme theme, const testing::TempFolder& shots) {
    TestGame h({.seed = 77});
    Write(h.prefs(), IsReviewKey(), true);
    Game& game = h.Open(theme);
    game.OnHoldButton(true);
    Session session;
    EXPECT_TRUE(h.WaitUntil([&] { return game.GetSpinCycle().isRunLineEffect; }, 120));
    for (int shot = 0; shot < 2; ++shot) {
        h.app().Wait(shot == 0 ? 0.4 : 2.0);
        session.dumps.push_back(h.app().Dump().dump());
        const auto file = shots / (std::string(ThemeName(theme)) + std::to_string(shot) + ".png");
        EXPECT_TRUE(h.app().Screenshot(file));
        session.pictures.push_back(testing::ReadBytes(file));
    }
    return session;
}

TEST(SameSession, TwoRunsFromOneSeedShowTheSameScreens) {
    for (const Theme theme : {Theme::triplex4, Theme::bigbonus}) {
        SCOPED_TRACE(ThemeName(theme));
        testing::TempFolder first_shots;
        testing::TempFolder second_shots;
        const Session first = Play(theme, first_shots);
        const Session second = Play(theme, second_shots);
        ASSERT_EQ(first.dumps.size(), 2u);
        EXPECT_EQ(first.dumps, second.dumps);
        EXPECT_FALSE(first.pictures[0].empty());
        EXPECT_TRUE(first.pictures == second.pictures);
        // And the session moved on between the two shots.
        EXPECT_NE(first.dumps[0], first.dumps[1]);
    }
}

}  // namespace
}  // namespace kestrune
