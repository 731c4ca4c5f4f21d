// Pictures of every house ad and form on every review shape, for people to look at: written
// only when KESTRUNE_SHOTS_DIR names a folder.
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/element.hpp"
#include "services/ads/house_ad_screens.hpp"
#include "session/game.hpp"
#include "tests/support/review_shots.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

// Walks one fixed route through the game on each review shape and saves a picture at each ad or
// form it meets. A first game, started with consent required, shows the consent form and ends with
// its scope before a second game plays the rest. Each step builds on the state left by the one
// before, including which promotion is next, so steps and waits cannot be reordered freely. The
// steps are ASSERTs, so the first one that fails ends the test for the remaining shapes too.
TEST(AdShots, OfEveryAdAndForm) {
    const auto shots = testing::ShotsFolder();
    if (!shots) GTEST_SKIP() << "KESTRUNE_SHOTS_DIR not set";
    std::vector<testing::ReviewShape> shapes = testing::ReviewShapes(true);
    // The banner rests on a home bar's inset, which it fills.
    shapes.push_back({"homebar_1080x2340",
                      {.screen = Vec2{1080, 2340}, .safe = Rect{0, 63, 1080, 2177}, .dpi = 420}});
    for (const testing::ReviewShape& shape : shapes) {
        // Adds the shape's name to a failure message, since the same lines run for each shape.
        SCOPED_TRACE(shape.name);
        const std::filesystem::path out = testing::ShapeFolder(*shots, shape);
        const testing::TestGameOptions& options = shape.options;
        {
            testing::TestGameOptions asking = options;
            asking.ads = AdSettings{.consent = ConsentMode::Required};
            testing::TestGame run(asking);
            run.Start();
            run.app().Wait(1);
            ASSERT_TRUE(run.app().Screenshot(out / "ad_consent_first_start.png"));
        }
        testing::TestGameOptions with_ads = options;
        with_ads.ads = AdSettings{};
        testing::TestGame run(with_ads);
        Game& game = run.Start();
        HeadlessApp& app = run.app();
        ASSERT_TRUE(run.CollectDaily());
        app.Wait(2);
        ASSERT_TRUE(app.Screenshot(out / "ad_banner_lobby.png"));
        ASSERT_TRUE(app.TapName("american"));
        app.Wait(1);
        ASSERT_TRUE(app.Screenshot(out / "ad_banner_game.png"));

        game.GoLobby();
        app.Wait(1);
        ASSERT_TRUE(app.Screenshot(out / "ad_interstitial.png"));
        // The close button is pictured and tapped 5.5 seconds after the return to the lobby, 1 +
        // 4.5.
        app.Wait(4.5);
        ASSERT_TRUE(app.Screenshot(out / "ad_interstitial_close.png"));
        ASSERT_TRUE(app.TapName(AD_CLOSE));

        ASSERT_TRUE(app.TapName("american"));
        app.Wait(1);
        ASSERT_TRUE(app.TapName("VideoButton"));
        app.Wait(6);
        ASSERT_TRUE(app.Screenshot(out / "ad_rewarded_mid_countdown.png"));
        // With the 6 seconds before the countdown picture, this makes 15.5 seconds since the tap
        // on the video button.
        app.Wait(9.5);
        ASSERT_TRUE(app.Screenshot(out / "ad_rewarded_end.png"));
        ASSERT_TRUE(app.TapName(AD_CLOSE));
        app.Frames(2);
        ASSERT_TRUE(app.Screenshot(out / "ad_reward_alert.png"));
        // The alert is dismissed before the route goes on to the lobby.
        ASSERT_TRUE(app.TapName("Ok"));

        game.GoLobby();  // the shop's turn among the promotions
        app.Wait(1);
        ASSERT_TRUE(app.Screenshot(out / "ad_interstitial_shop.png"));
        app.Wait(4.5);
        // This ad is closed before the long wait, so that the next picture shows the banner.
        ASSERT_TRUE(app.TapName(AD_CLOSE));

        app.Wait(30);  // the banner's next promotions
        ASSERT_TRUE(app.Screenshot(out / "ad_banner_next.png"));
        game.ShowInfo(*game.mainView);
        app.Frames(2);
        ASSERT_TRUE(app.Screenshot(out / "ad_options_privacy_button.png"));
        ASSERT_TRUE(app.TapName("Privacy Options"));
        app.Frames(3);
        ASSERT_TRUE(app.Screenshot(out / "ad_privacy_options.png"));
        ASSERT_TRUE(app.TapName(CONSENT_CLOSE));
    }
}

}  // namespace
}  // namespace kestrune
