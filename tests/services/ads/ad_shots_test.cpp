// Pictures of every house ad and form on the phone screens, for people to look at: written only
// when KESTRUNE_SHOTS_DIR names a folder.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/element.hpp"
#include "services/ads/house_ad_screens.hpp"
#include "session/game.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

struct Shape {
    const char* name;
    Vec2 pixels;
    std::optional<Rect> safe;
    float dpi;
};

TEST(AdShots, OfEveryAdAndForm) {
    const char* dir = std::getenv("KESTRUNE_SHOTS_DIR");
    if (dir == nullptr || dir[0] == '\0') GTEST_SKIP() << "KESTRUNE_SHOTS_DIR not set";
    const std::filesystem::path out(dir);
    const Shape shapes[] = {
        {"phone_1080x1920", {1080, 1920}, std::nullopt, 420},
        {"inset_1080x2340", {1080, 2340}, Rect{0, 0, 1080, 2240}, 420},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const std::string name(shape.name);
        const testing::TestGameOptions options{
            .screen = shape.pixels, .safe = shape.safe, .dpi = shape.dpi};
        {
            testing::TestGameOptions asking = options;
            asking.ads = AdSettings{.consent = ConsentMode::Required};
            testing::TestGame run(asking);
            run.Start();
            run.app().Wait(1);
            ASSERT_TRUE(run.app().Screenshot(out / (name + "_consent_first_start.png")));
        }
        testing::TestGameOptions with_ads = options;
        with_ads.ads = AdSettings{};
        testing::TestGame run(with_ads);
        Game& game = run.Start();
        HeadlessApp& app = run.app();
        ASSERT_TRUE(run.CollectDaily());
        app.Wait(2);
        ASSERT_TRUE(app.Screenshot(out / (name + "_banner_lobby.png")));
        ASSERT_TRUE(app.TapName("american"));
        app.Wait(1);
        ASSERT_TRUE(app.Screenshot(out / (name + "_banner_game.png")));

        game.GoLobby();
        app.Wait(1);
        ASSERT_TRUE(app.Screenshot(out / (name + "_interstitial.png")));
        app.Wait(4.5);
        ASSERT_TRUE(app.Screenshot(out / (name + "_interstitial_close.png")));
        ASSERT_TRUE(app.TapName(AD_CLOSE));

        ASSERT_TRUE(app.TapName("american"));
        app.Wait(1);
        ASSERT_TRUE(app.TapName("VideoButton"));
        app.Wait(6);
        ASSERT_TRUE(app.Screenshot(out / (name + "_rewarded_mid_countdown.png")));
        app.Wait(9.5);
        ASSERT_TRUE(app.Screenshot(out / (name + "_rewarded_end.png")));
        ASSERT_TRUE(app.TapName(AD_CLOSE));
        app.Frames(2);
        ASSERT_TRUE(app.Screenshot(out / (name + "_reward_alert.png")));
        ASSERT_TRUE(app.TapName("Ok"));

        game.GoLobby();  // the shop's turn among the promotions
        app.Wait(1);
        ASSERT_TRUE(app.Screenshot(out / (name + "_interstitial_shop.png")));
        app.Wait(4.5);
        ASSERT_TRUE(app.TapName(AD_CLOSE));

        app.Wait(30);  // the banner's next promotions
        ASSERT_TRUE(app.Screenshot(out / (name + "_banner_next.png")));
        game.ShowInfo(*game.mainView);
        app.Frames(2);
        ASSERT_TRUE(app.Screenshot(out / (name + "_options_privacy_button.png")));
        ASSERT_TRUE(app.TapName("Privacy Options"));
        app.Frames(3);
        ASSERT_TRUE(app.Screenshot(out / (name + "_privacy_options.png")));
        ASSERT_TRUE(app.TapName(CONSENT_CLOSE));
    }
}

}  // namespace
}  // namespace kestrune
