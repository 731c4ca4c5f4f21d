// The ads in the whole game: the banner and the views, the interstitial of the ad-cadence close
// and of the return to the lobby, the rewarded videos of the game screen's video button and
// what they pay, and the desktop's Escape key over an ad.
#include <cmath>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/app/app.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "play/widgets/number.hpp"
#include "screens/game/game_screen.hpp"
#include "screens/lobby/lobby.hpp"
#include "screens/popups.hpp"
#include "services/ads/house_ad_screens.hpp"
#include "services/ads/house_ads.hpp"
#include "session/economy/economy_tables.hpp"
#include "session/game.hpp"
#include "session/lobby/lobby_keys.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/services/ads/ad_test_support.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

using testing::AdOnScreen;
using testing::CountIn;
using testing::PhoneWithAds;
using testing::TestGame;
using testing::TextOf;
using enum AdFill;

constexpr double LOADED = 1;  // long enough for every start and load to be answered

// A pop-up of the shop's kind, closed at once with the ad-cadence close; its dimmer.
Ref<Element> OpenAndCloseAPopup(Game& game) {
    const Popups& popups = game.GetPopups();
    Element& dimmer = popups.AddDimmer(*game.shopView, "Shop", game.WIN_SIZE);
    popups.AddLoadingText(dimmer);
    Element& panel = popups.AddPanel(dimmer, {600, 900}, game.SAFE_POSITION, game.BANNER_HEIGHT);
    popups.CloseWithAdCadence(Ref<Element>(&dimmer), Ref<Element>(&panel));
    return Ref<Element>(&dimmer);
}

TEST(Banner, TheFirstLoadedBannerSizesTheViews) {
    const struct {
        AdFill fill;
        float banner_height;
        int banners;
    } cases[] = {
        // 64 points at 420 dpi are 168 pixels: 1137.8 x 168 / 1920 + 5 units.
        {Fill, 1137.7778f * 168 / 1920 + 5, 1},
        // No banner: the height kept free stays the default of the screen.
        {NoFill, 140, 0},
        {Fail, 140, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(AdFillName(c.fill));
        TestGame h(PhoneWithAds({.display = c.fill}));
        Game& game = h.Start();
        h.app().Wait(LOADED);
        EXPECT_NEAR(game.BANNER_HEIGHT, c.banner_height, 0.01f);
        ASSERT_TRUE(game.GetLobby().mainBottom);
        EXPECT_NEAR(game.GetLobby().mainBottom->size.y, c.banner_height + 122, 0.01f);
        EXPECT_EQ(CountIn(h.app().GetStage(), "BannerView", AD_BANNER), c.banners);
        if (c.banners == 0) continue;
        // The banner lies across the bottom of the window at its height.
        const Element* banner = h.app().FindTopMost(AD_BANNER);
        EXPECT_NEAR(banner->size.y, c.banner_height - 5, 0.01f);
        EXPECT_NEAR(banner->position.y - banner->size.y / 2, -game.WIN_SIZE.y / 2, 0.01f);
    }
}

TEST(Banner, OnlyTheFirstLoadedBannerReportsItsHeight) {
    TestGame h(PhoneWithAds({}));
    Game& game = h.Start();
    h.app().Wait(LOADED);
    const int banner_loads = h.ads()->Display().LoadsAsked();
    game.BANNER_HEIGHT = 1;  // a second report would put the banner's height back

    // After the privacy options are answered, the network starts again with a new banner.
    ASSERT_TRUE(game.IsConsentFormAvailable());
    game.ShowPrivacyOptionsForm();
    h.app().Wait(0.1);
    ASSERT_TRUE(h.app().TapName(CONSENT_BUTTON));
    h.app().Wait(LOADED);
    EXPECT_GT(h.ads()->Display().LoadsAsked(), banner_loads) << "a new banner was asked for";
    EXPECT_EQ(CountIn(h.app().GetStage(), "BannerView", AD_BANNER), 1) << "the old one went";
    EXPECT_EQ(game.BANNER_HEIGHT, 1);
}

// The fifth close of an ad-cadence screen shows the interstitial of the network that has one,
// and the screen's dimmer stays until it ends; with none the screen closes at once.
TEST(Interstitial, TheFifthAdCadenceCloseShowsTheNetworkThatHasOne) {
    const struct {
        AdFill display, video;
        const char* ad;
    } cases[] = {
        {Fill, Fill, "picture"},  // the display network's first
        {NoFill, Fill, "video"},  // else the video network's
        {Fill, NoFill, "picture"}, {NoFill, NoFill, ""}, {Fail, Fail, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(AdFillName(c.display)) + " " + std::string(AdFillName(c.video)));
        TestGame h(PhoneWithAds({.display = c.display, .video = c.video}));
        Game& game = h.Start();
        h.app().Wait(LOADED);
        for (int close = 1; close < 5; ++close) {
            EXPECT_FALSE(OpenAndCloseAPopup(game)) << close;
            EXPECT_EQ(AdOnScreen(h.app()), "");
        }
        const Ref<Element> fifth = OpenAndCloseAPopup(game);
        EXPECT_EQ(AdOnScreen(h.app()), c.ad);
        if (std::string(c.ad).empty()) {
            EXPECT_FALSE(fifth) << "closed at once";
            continue;
        }
        EXPECT_TRUE(fifth) << "LOADING... stays over the game while the ad shows";
        h.app().Wait(4.5);
        EXPECT_EQ(h.app().FindTopMost(AD_CLOSE), nullptr) << "no close for five seconds";
        h.app().Wait(0.6);
        ASSERT_TRUE(h.app().TapName(AD_CLOSE));
        EXPECT_FALSE(fifth);
        EXPECT_EQ(AdOnScreen(h.app()), "");
    }
}

// The video network's interstitial ends the close however it ends: watched to the end, skipped
// once its close shows, or failing to show.
TEST(Interstitial, TheVideoNetworksEndsTheCloseWatchedSkippedOrFailed) {
    const struct {
        const char* end;
        double watch;
    } cases[] = {{"watched", 15.2}, {"skipped", 5.1}, {"failed", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        TestGame h(PhoneWithAds({.display = NoFill}));
        Game& game = h.Start();
        h.app().Wait(LOADED);
        const std::string end = c.end;
        if (end == "failed") {
            // Something else holds the screen, so the video cannot start.
            ASSERT_TRUE(h.ads()->Screens().ShowFullScreenAd({}, {}));
        }
        for (int close = 1; close < 5; ++close)
            OpenAndCloseAPopup(game);
        const Ref<Element> fifth = OpenAndCloseAPopup(game);
        if (end == "failed") {
            h.app().Frames(2);
            EXPECT_FALSE(fifth);
            continue;
        }
        ASSERT_EQ(AdOnScreen(h.app()), "video");
        h.app().Wait(c.watch);
        EXPECT_EQ(TextOf(h.app(), AD_COUNTDOWN),
                  end == "watched" ? "THE END: CLOSE THE AD" : "VIDEO ENDS IN 10");
        ASSERT_TRUE(h.app().TapName(AD_CLOSE));
        EXPECT_FALSE(fifth);
    }
}

TEST(Interstitial, ReturningToTheLobbyCoversItUntilTheAdCloses) {
    for (const AdFill fill : {Fill, NoFill}) {
        SCOPED_TRACE(AdFillName(fill));
        TestGame h(PhoneWithAds({.display = fill, .video = fill}));
        Game& game = h.Open(Theme::x5);
        h.app().Wait(LOADED);
        game.GoLobby();
        h.app().Frames(1);
        const bool is_covered = h.app().FindTopMost("Loading") != nullptr;
        EXPECT_EQ(is_covered, fill == Fill);
        if (!is_covered) continue;
        h.app().Wait(5.1);
        ASSERT_TRUE(h.app().TapName(AD_CLOSE));
        EXPECT_EQ(h.app().FindTopMost("Loading"), nullptr);
    }
}

TEST(Interstitial, OneThatFoundNoneIsAskedForAgainWhenTheNextIsDue) {
    TestGame h(PhoneWithAds({.display = NoFill, .video = NoFill}));
    Game& game = h.Open(Theme::x5);
    h.app().Wait(LOADED);
    h.ads()->Display().SetFill(Fill);  // the network has ads again
    game.GoLobby();
    EXPECT_EQ(AdOnScreen(h.app()), "") << "none held: the lobby shows at once";
    h.app().Wait(LOADED);
    game.StartGame(Theme::x5);
    game.GoLobby();
    EXPECT_EQ(AdOnScreen(h.app()), "picture");
}

class RewardedVideo : public ::testing::TestWithParam<AdSettings> {
  protected:
    RewardedVideo() : h(PhoneWithAds(GetParam())) {
        Write(h.prefs(), CreditKey(), int64_t{1000});
        game = &h.Open(Theme::x5);
        h.app().Wait(LOADED);
    }
    // The "FREE CREDITS EARNED" alert is up.
    bool IsRewardAlertUp() { return TextOf(h.app(), "Title") == "FREE CREDITS EARNED"; }

    TestGame h;
    Game* game = nullptr;
};

TEST_P(RewardedVideo, ClosedBeforeItsEndPaysNothing) {
    ASSERT_TRUE(h.app().TapName("VideoButton"));
    ASSERT_EQ(AdOnScreen(h.app()), "video");
    h.app().Wait(5);
    EXPECT_EQ(TextOf(h.app(), AD_COUNTDOWN), "WATCH TO THE END: FREE CREDITS IN 10");
    ASSERT_TRUE(h.app().TapName(AD_CLOSE)) << "a rewarded video may be closed at any time";
    h.app().Wait(1);
    EXPECT_EQ(AdOnScreen(h.app()), "");
    EXPECT_FALSE(IsRewardAlertUp());
    EXPECT_EQ(game->Credit(), 1000);
}

TEST_P(RewardedVideo, WatchedToItsEndPaysTheRewardOnceTheAlertIsConfirmed) {
    ASSERT_TRUE(h.app().TapName("VideoButton"));
    h.app().Wait(15.1);
    EXPECT_EQ(TextOf(h.app(), AD_COUNTDOWN), "REWARD EARNED: CLOSE THE AD");
    ASSERT_TRUE(h.app().TapName(AD_CLOSE));
    h.app().Frames(2);
    ASSERT_TRUE(IsRewardAlertUp());
    EXPECT_EQ(TextOf(h.app(), "Body"), "You earned 300 Free Credits!");
    EXPECT_EQ(game->Credit(), 1000) << "nothing before the alert is confirmed";

    ASSERT_TRUE(h.app().TapName("Ok"));
    EXPECT_EQ(game->Credit(), 1000 + AD_REWARD);
    EXPECT_EQ(Read(h.prefs(), CreditKey()), 1000 + AD_REWARD) << "saved";
    h.app().Wait(3);
    EXPECT_FALSE(IsRewardAlertUp());
    EXPECT_EQ(game->Credit(), 1000 + AD_REWARD) << "paid once";
    ASSERT_TRUE(game->GetGameScreen().creditNumber_game);
    EXPECT_EQ(game->GetGameScreen().creditNumber_game->Shown(), 1000 + AD_REWARD)
        << "the game screen counted up";
}

// The video button's caller hears exactly one answer however the video ends: closed early is
// a no, never silence, and a watched one is not followed by a no when it is closed. After a
// video closed early the next press plays the next one, from either network.
TEST_P(RewardedVideo, AnswersOnceHoweverItEnds) {
    for (const bool is_watched : {false, true}) {
        SCOPED_TRACE(is_watched ? "watched" : "closed early");
        Element* button = h.app().FindTopMost("VideoButton");
        ASSERT_NE(button, nullptr);
        std::vector<bool> answers;
        game->ShowRewardedVideo(*button, [&](bool answer) { answers.push_back(answer); });
        ASSERT_EQ(AdOnScreen(h.app()), "video");
        h.app().Wait(is_watched ? 15.1 : 1);
        ASSERT_TRUE(h.app().TapName(AD_CLOSE));
        h.app().Wait(LOADED);  // and the next one loads
        EXPECT_EQ(answers, std::vector<bool>{is_watched});
    }
}

INSTANTIATE_TEST_SUITE_P(FromEitherNetwork, RewardedVideo,
                         ::testing::Values(AdSettings{.display = Fill, .video = NoFill},
                                           AdSettings{.display = NoFill, .video = Fill}),
                         [](const auto& param) {
                             return param.param.display == Fill ? "Display" : "Video";
                         });

TEST(RewardedVideoOfTheDisplayNetwork, TheNextOneCanBeWatchedAfterOneClosedEarly) {
    TestGame h(PhoneWithAds({.display = Fill, .video = NoFill}));
    Write(h.prefs(), CreditKey(), int64_t{1000});
    Game& game = h.Open(Theme::x5);
    h.app().Wait(LOADED);
    ASSERT_TRUE(h.app().TapName("VideoButton"));
    h.app().Wait(1);
    ASSERT_TRUE(h.app().TapName(AD_CLOSE));
    h.app().Wait(LOADED);  // the next one loads
    ASSERT_TRUE(h.app().TapName("VideoButton"));
    ASSERT_EQ(AdOnScreen(h.app()), "video");
    h.app().Wait(15.1);
    ASSERT_TRUE(h.app().TapName(AD_CLOSE));
    h.app().Frames(2);
    ASSERT_TRUE(h.app().TapName("Ok"));
    EXPECT_EQ(game.Credit(), 1000 + AD_REWARD);
}

TEST(RewardedVideoOfNoNetwork, AnswersNoAtOnce) {
    TestGame h(PhoneWithAds({.display = NoFill, .video = NoFill}));
    Write(h.prefs(), CreditKey(), int64_t{1000});
    Game& game = h.Open(Theme::x5);
    h.app().Wait(LOADED);
    ASSERT_TRUE(h.app().TapName("VideoButton"));
    h.app().Wait(0.5);
    EXPECT_EQ(AdOnScreen(h.app()), "");
    EXPECT_NE(TextOf(h.app(), "Title"), "FREE CREDITS EARNED");
    EXPECT_EQ(game.Credit(), 1000);
}

// Escape presses an ad's close button once it shows, as a tap would; before that the ad stays
// and nothing behind it is reached.
TEST(Keys, EscapeClosesAnAdOnlyWhenItsCloseButtonWould) {
    TestGame h(PhoneWithAds({}));
    Write(h.prefs(), CreditKey(), int64_t{1000});
    Game& game = h.Open(Theme::x5);
    h.app().Wait(LOADED);
    game.GoLobby();
    ASSERT_EQ(AdOnScreen(h.app()), "picture");
    h.app().Wait(1);
    EXPECT_TRUE(HandleLobbyKey(game, SDLK_ESCAPE));
    h.app().Frames(1);
    EXPECT_EQ(AdOnScreen(h.app()), "picture");
    h.app().Wait(4.1);
    HandleLobbyKey(game, SDLK_ESCAPE);
    h.app().Frames(1);
    EXPECT_EQ(AdOnScreen(h.app()), "");
    EXPECT_EQ(h.app().FindTopMost("Loading"), nullptr);

    // A rewarded video can be left at once, for nothing.
    game.StartGame(Theme::x5);
    h.app().Wait(LOADED);
    ASSERT_TRUE(h.app().TapName("VideoButton"));
    ASSERT_EQ(AdOnScreen(h.app()), "video");
    HandleLobbyKey(game, SDLK_ESCAPE);
    h.app().Wait(1);
    EXPECT_EQ(AdOnScreen(h.app()), "");
    EXPECT_TRUE(game.isPlaying) << "the key went no further than the ad";
    EXPECT_EQ(game.Credit(), 1000);
}

}  // namespace
}  // namespace kestrune
