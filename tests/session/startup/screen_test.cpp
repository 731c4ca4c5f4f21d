// The lobby on phones and tablets of several shapes, the banner's reported height, and a window
// that changes size.
#include <gtest/gtest.h>

#include "platform/core/element.hpp"
#include "platform/core/screen_geometry.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

constexpr float NEAR = 0.05f;

struct Screen {
    const char* name;
    Vec2 pixels;
    std::optional<Rect> safe;
    float dpi;
    float banner;  // the default banner height on it
};

const Screen SCREENS[] = {
    {"1080x1920@420", {1080, 1920}, std::nullopt, 420, 140},
    {"1080x2340 inset", {1080, 2340}, Rect{0, 0, 1080, 2240}, 420, 140},
    {"tablet 1536x2048@264", {1536, 2048}, std::nullopt, 264, 100},
};

testing::TestGameOptions OptionsFor(const Screen& screen) {
    return {.screen = screen.pixels, .safe = screen.safe, .dpi = screen.dpi};
}

class LobbyScreens : public ::testing::Test {
  protected:
    void SetUp() override {
        SecurePrefs prefs(folder.Path(), LogSink{});
        // The daily bonus already collected: nothing over the lobby.
        Write(prefs, DailyKey({}), std::chrono::floor<std::chrono::days>(testing::Day(1)));
    }
    testing::TempFolder folder;
};

// The bars reach the window's edges, the top one to 94 units below the safe area's top, and
// the bottom one keeps the banner's height free below its buttons.
TEST_F(LobbyScreens, TheBarsFollowTheWindowTheSafeAreaAndTheBanner) {
    for (const Screen& screen : SCREENS) {
        SCOPED_TRACE(screen.name);
        testing::TestGame run(folder.Path(), OptionsFor(screen));
        const Game& game = run.Start();
        const Vec2 win = game.WIN_SIZE;
        const float safe_top = game.SAFE_POSITION.y + game.SAFE_SIZE.y / 2;
        EXPECT_NEAR(game.BANNER_HEIGHT, screen.banner, 0.5f);

        const Rect bg = run.Find("MainView", "BG")->WorldRect();
        EXPECT_NEAR(bg.width, win.x, NEAR);
        EXPECT_NEAR(bg.height, win.y, NEAR);
        const Rect top = run.Find("MainView", "Top")->WorldRect();
        EXPECT_NEAR(top.y + top.height, win.y / 2, NEAR);
        EXPECT_NEAR(top.y, safe_top - 94, NEAR);
        const Rect bottom = run.Find("MainView", "Bottom")->WorldRect();
        EXPECT_NEAR(bottom.y, -win.y / 2, NEAR);
        const float safe_bottom = game.SAFE_POSITION.y - game.SAFE_SIZE.y / 2;
        EXPECT_NEAR(bottom.y + bottom.height, safe_bottom + game.BANNER_HEIGHT + 122, NEAR);
        const Rect hourly = run.Find("MainView", "HourlyBox")->WorldRect();
        EXPECT_NEAR(hourly.y + hourly.height / 2, bottom.y + bottom.height - 61, NEAR);
        EXPECT_NEAR(run.Find("MainView", "Next")->WorldRect().x + 32, win.x / 2 - 50, NEAR);
    }
}

TEST_F(LobbyScreens, TheBannersReportedHeightResizesTheBottomBar) {
    testing::TestGame run(folder.Path(), OptionsFor(SCREENS[0]));
    Game& game = run.Start();
    game.ResizeViews(150, true);  // pixels
    EXPECT_NEAR(game.BANNER_HEIGHT, 1137.8f * 150 / 1920 + 5, 0.05f);
    const Rect bottom = run.Find("MainView", "Bottom")->WorldRect();
    EXPECT_NEAR(bottom.height, game.BANNER_HEIGHT + 122, NEAR);
    EXPECT_NEAR(bottom.y, -game.WIN_SIZE.y / 2, NEAR) << "it still rests on the window's bottom";
    const Rect ranking = run.Find("MainView", "RankingButton")->WorldRect();
    EXPECT_NEAR(ranking.y + ranking.height / 2, bottom.y + bottom.height - 61, NEAR);

    game.ResizeViews(0, true);  // no height: the default again
    EXPECT_NEAR(game.BANNER_HEIGHT, 140, 0.5f);
    game.ResizeViews(80, false);  // design units as they are
    EXPECT_FLOAT_EQ(game.BANNER_HEIGHT, 80);
}

// The lobby is built once; a window of another shape lays the same elements out again.
TEST_F(LobbyScreens, ANewWindowSizeLaysTheSameLobbyOutAgain) {
    testing::TestGame run(folder.Path(), OptionsFor(SCREENS[0]));
    Game& game = run.Start();
    game.ResizeViews(150, true);
    const std::size_t elements = run.stage().FindLayer("MainView")->Find("Content")->ChildCount();

    const ScreenGeometry wide = ComputeScreenGeometry({1536, 2048}, 264);
    game.OnGeometryChanged(wide);
    EXPECT_EQ(game.WIN_SIZE, wide.WIN_SIZE);
    const Rect bg = run.Find("MainView", "BG")->WorldRect();
    EXPECT_NEAR(bg.width, wide.WIN_SIZE.x, NEAR);
    const Rect top = run.Find("MainView", "Top")->WorldRect();
    EXPECT_NEAR(top.y + top.height, wide.WIN_SIZE.y / 2, NEAR);
    const Rect bottom = run.Find("MainView", "Bottom")->WorldRect();
    EXPECT_NEAR(bottom.y, -wide.WIN_SIZE.y / 2, NEAR);
    EXPECT_NEAR(bottom.height, wide.BANNER_HEIGHT + 122, NEAR);
    EXPECT_EQ(run.stage().FindLayer("MainView")->Find("Content")->ChildCount(), elements);
}

}  // namespace
}  // namespace kestrune
