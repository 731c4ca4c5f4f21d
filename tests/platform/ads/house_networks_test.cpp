// The house networks as the game meets them: each load answered as the network's fill says, an
// ad shown once, a reward only for a video watched to its end, a banner on screen until it is
// destroyed, and nothing delivered to an ad the game has let go.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ads/house/house_display_network.hpp"
#include "platform/ads/house/house_video_network.hpp"
#include "platform/core/stage.hpp"
#include "tests/platform/ads/recording_screens.hpp"

namespace kestrune {
namespace {

using testing::RecordingScreens;
using testing::RunFor;

const HouseDisplayUnits UNITS{
    .banner = "unit/banner", .interstitial = "unit/interstitial", .rewarded = "unit/rewarded"};
// "Banner" is not among these names, so the video network answers Show("Banner") with an invalid
// request, where a known placement without a video is not ready.
const std::vector<HousePlacement> PLACEMENTS{{"Interstitial", HousePlacement::Kind::Interstitial},
                                             {"Rewarded", HousePlacement::Kind::Rewarded}};
// RunFor turns 0.25 s into 0.25 * 60 + 1 = 16 frames, about 0.267 s of game time.
constexpr double ANSWERED = 0.25;  // a little more than the networks take to answer

// The expected heights keep the proportion 50 to 320: a width of 411.43 gives 64.3, taken as 64,
// while 800 would give 125 and is held at 90. The last case shows which bound wins: 15 % of 300 is
// 45, and that limit goes below the 50-point minimum.
TEST(AdaptiveBanner, HeightFollowsTheWidthWithinItsBounds) {
    const struct {
        float width, screen_height;
        int height;
    } cases[] = {
        {411.43f, 731.4f, 64},                  // 1080 x 1920 at 420 dpi
        {320, 568, 50},        {200, 568, 50},  // never below 50 points
        {800, 1280, 90},                        // nor above 90
        {411.43f, 300, 45},                     // nor above 15 % of the screen's height
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AdaptiveBannerHeight(c.width, c.screen_height), c.height) << c.width;
    }
}

// A display network on a stage that stands still until a test runs its frames. Answers come in
// later frames, so a helper that returns a loaded ad has to run the stage first. The constructor
// does not initialise the network, and a load before Start() gets NotInitialized.
class DisplayNetwork : public ::testing::Test {
  protected:
    explicit DisplayNetwork(AdFill fill = AdFill::Fill) : network(stage, screens, fill, UNITS) {}

    void Start() {
        network.Initialize([this](const InitializationStatus& s) { status = s; });
        RunFor(stage, ANSWERED);
    }
    // Asks and waits in one call, and returns null when the load failed. The callback writes to
    // `loaded` by reference, so the answer has to come within this RunFor, before the local is
    // gone. load_error is overwritten by the answer, with an empty value on success, so it tells
    // of the latest load alone.
    std::unique_ptr<InterstitialAd> LoadInterstitial(std::string_view unit = UNITS.interstitial) {
        std::unique_ptr<InterstitialAd> loaded;
        network.LoadInterstitial(unit, {}, [&](std::unique_ptr<InterstitialAd> ad, auto error) {
            loaded = std::move(ad);
            load_error = error;
        });
        RunFor(stage, ANSWERED);
        return loaded;
    }
    std::unique_ptr<RewardedAd> LoadRewarded() {
        std::unique_ptr<RewardedAd> loaded;
        network.LoadRewarded(UNITS.rewarded, {}, [&](std::unique_ptr<RewardedAd> ad, auto error) {
            loaded = std::move(ad);
            load_error = error;
        });
        RunFor(stage, ANSWERED);
        return loaded;
    }

    // Declared before the network, which is built on both, so that it is destroyed before them.
    Stage stage;
    RecordingScreens screens;
    HouseDisplayNetwork network;
    std::optional<InitializationStatus> status;
    std::optional<AdError> load_error;
};

// Uses its own network per case, as the fill is fixed at construction. With Fail the start is
// reported as not ready, yet the loads still answer, with NetworkError and not NotInitialized.
TEST_F(DisplayNetwork, AnswersEachLoadAsItsFillSays) {
    const struct {
        AdFill fill;
        bool is_ready;
        std::optional<AdErrorCode> error;
    } cases[] = {
        {AdFill::Fill, true, std::nullopt},
        {AdFill::NoFill, true, AdErrorCode::NoFill},
        {AdFill::Fail, false, AdErrorCode::NetworkError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(AdFillName(c.fill));
        Stage own_stage;
        RecordingScreens own_screens;
        HouseDisplayNetwork own(own_stage, own_screens, c.fill, UNITS);
        std::optional<InitializationStatus> started;
        own.Initialize([&](const InitializationStatus& s) { started = s; });
        RunFor(own_stage, ANSWERED);
        ASSERT_TRUE(started);
        EXPECT_EQ(started->is_ready, c.is_ready);

        // One entry per request: the error's code, or empty for a load that worked. The three
        // requests expect the same answer, so the order they arrive in does not matter.
        std::vector<std::optional<AdErrorCode>> answers;
        own.LoadInterstitial(UNITS.interstitial, {}, [&](auto ad, auto error) {
            EXPECT_EQ(ad == nullptr, error.has_value());
            answers.push_back(error ? std::optional(error->code) : std::nullopt);
        });
        own.LoadRewarded(UNITS.rewarded, {}, [&](auto ad, auto error) {
            EXPECT_EQ(ad == nullptr, error.has_value());
            answers.push_back(error ? std::optional(error->code) : std::nullopt);
        });
        auto banner = own.CreateBanner(UNITS.banner, {320, 50}, BannerPosition::Bottom);
        banner->Events().on_loaded = [&] { answers.push_back(std::nullopt); };
        banner->Events().on_failed_to_load = [&](const AdError& e) { answers.push_back(e.code); };
        banner->LoadAd({});
        EXPECT_TRUE(answers.empty()) << "answers come in a later frame";
        RunFor(own_stage, ANSWERED);
        EXPECT_EQ(answers, std::vector(3, c.error));
        EXPECT_EQ(own_screens.banners.size(), c.error ? 0u : 1u);
    }
}

// A refusal comes through the callback as any answer does, so the code tells the cases apart. The
// last load shows that refusals leave the network usable.
TEST_F(DisplayNetwork, RefusesUnitsItDoesNotServeAndLoadsBeforeItsStart) {
    EXPECT_EQ(LoadInterstitial(), nullptr);
    ASSERT_TRUE(load_error);
    EXPECT_EQ(load_error->code, AdErrorCode::NotInitialized);
    Start();
    EXPECT_EQ(LoadInterstitial(UNITS.rewarded), nullptr) << "a rewarded unit for an interstitial";
    ASSERT_TRUE(load_error);
    EXPECT_EQ(load_error->code, AdErrorCode::InvalidRequest);
    EXPECT_NE(LoadInterstitial(), nullptr);
}

// Needs no Start() and no load, as the size follows from the screen alone. 420 dpi is 420 / 160 =
// 2.625 pixels to a point: 1080 pixels are 411.43 points, given as 411, and 64 points are 64 *
// 2.625 = 168 pixels.
TEST_F(DisplayNetwork, SizesTheBannerForTheWholeWidthOfTheScreen) {
    const BannerSize size = network.PortraitAnchoredAdaptiveBannerSize(BannerSize::FULL_WIDTH);
    EXPECT_EQ(size.width, 411);
    EXPECT_EQ(size.height, 64);
    auto banner = network.CreateBanner(UNITS.banner, size, BannerPosition::Bottom);
    EXPECT_FLOAT_EQ(banner->GetHeightInPixels(), 168);  // 64 points at 420 dpi
}

TEST_F(DisplayNetwork, ShowsABannerOnceLoadedUntilItIsDestroyed) {
    Start();
    auto banner = network.CreateBanner(UNITS.banner, {411, 64}, BannerPosition::Bottom);
    int loaded = 0;
    banner->Events().on_loaded = [&] { ++loaded; };
    banner->LoadAd({});
    RunFor(stage, ANSWERED);
    banner->LoadAd({});  // loaded again, as a real banner refreshes: still one on screen
    RunFor(stage, ANSWERED);
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(screens.banners, std::vector<float>{168});
    banner->Destroy();
    // ShowBanner returns the count of banners so far, so the first banner is number 1, and Destroy
    // passes that number back.
    EXPECT_EQ(screens.removed_banners, std::vector<int>{1});

    // A banner let go before its answer neither shows nor reports.
    auto late = network.CreateBanner(UNITS.banner, {411, 64}, BannerPosition::Bottom);
    late->Events().on_loaded = [&] { ++loaded; };
    late->LoadAd({});
    // Destroying the object, without a call to Destroy(), is enough to drop the answer still on
    // its way. A late one would raise `loaded` to 3 or add a second banner.
    late.reset();
    RunFor(stage, ANSWERED);
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(screens.banners.size(), 1u);
}

// The close handler destroys the ad that is calling it, so the network must not touch the ad after
// that call, nor the test use `e`, a reference into it.
TEST_F(DisplayNetwork, AnInterstitialIsShownOnceAndMayBeLetGoInItsOwnCloseEvent) {
    Start();
    std::unique_ptr<InterstitialAd> ad = LoadInterstitial();
    ASSERT_NE(ad, nullptr);
    std::vector<std::string> events;
    FullScreenAdEvents& e = ad->Events();
    e.on_opened = [&] { events.push_back("opened"); };
    e.on_impression = [&] { events.push_back("impression"); };
    e.on_paid = [&](const AdValue& value) {
        events.push_back("paid " + std::to_string(value.value_micros));
    };
    // The reset comes last because this handler is stored in the ad's events and may be destroyed
    // with them.
    e.on_closed = [&] {
        events.push_back("closed");
        ad.reset();  // as the game does: the next one is loaded at once
    };
    ASSERT_TRUE(ad->CanShowAd());
    ad->Show();
    EXPECT_FALSE(ad->CanShowAd());
    ASSERT_TRUE(screens.ad);
    EXPECT_EQ(screens.ad->kind, FullScreenAdKind::Picture);
    EXPECT_FLOAT_EQ(screens.ad->close_after_seconds, 5);
    RunFor(stage, 0.05);
    screens.CloseAd(true);
    // No frame has run since CloseAd: the close event arrives within that call.
    EXPECT_EQ(ad, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid 0", "closed"}));
}

// AlreadyShowing means another ad holds the screen, NotReady that the ad itself is used up. The
// screen is free again before the first ad's second Show(), so that failure can only come from the
// ad. The refused second ad keeps its one showing.
TEST_F(DisplayNetwork, AShownInterstitialOrOneOverAnotherAdFailsToShow) {
    Start();
    auto first = LoadInterstitial();
    auto second = LoadInterstitial();
    std::vector<AdErrorCode> failures;
    for (auto* ad : {first.get(), second.get()}) {
        ad->Events().on_failed_to_show = [&](const AdError& e) { failures.push_back(e.code); };
    }
    first->Show();
    second->Show();  // the first is still on screen
    RunFor(stage, 0.05);
    screens.CloseAd(true);
    first->Show();  // shown already
    RunFor(stage, 0.05);
    EXPECT_EQ(failures, (std::vector{AdErrorCode::AlreadyShowing, AdErrorCode::NotReady}));
    EXPECT_EQ(screens.ads_shown, 1);
    EXPECT_TRUE(second->CanShowAd()) << "an ad that could not show may be shown later";
}

// Each pass loads a new ad, since one can be shown once. For a watched video CloseAd calls
// on_watched before on_closed, and the ad keeps that order: the reward, then the close.
TEST_F(DisplayNetwork, ARewardedAdRewardsOnlyAVideoWatchedToItsEnd) {
    Start();
    for (const bool is_watched : {false, true}) {
        SCOPED_TRACE(is_watched ? "watched" : "closed early");
        std::unique_ptr<RewardedAd> ad = LoadRewarded();
        ASSERT_NE(ad, nullptr);
        std::vector<std::string> events;
        ad->Events().on_closed = [&] { events.push_back("closed"); };
        ad->Show([&](const Reward&) { events.push_back("reward"); });
        ASSERT_TRUE(screens.ad);
        EXPECT_EQ(screens.ad->kind, FullScreenAdKind::Video);
        EXPECT_TRUE(screens.ad->is_rewarded);
        EXPECT_FLOAT_EQ(screens.ad->video_seconds, 15);
        screens.CloseAd(is_watched);
        EXPECT_EQ(events, (is_watched ? std::vector<std::string>{"reward", "closed"}
                                      : std::vector<std::string>{"closed"}));
    }
}

// The ad object still exists here; Destroy() alone has to silence it. CloseAd then acts as the
// player would, and the frames after it would bring out an event that was merely postponed.
TEST_F(DisplayNetwork, AnAdLetGoOnScreenSendsNothingMore) {
    Start();
    auto ad = LoadRewarded();
    int heard = 0;
    ad->Events().on_closed = [&] { ++heard; };
    ad->Show([&](const Reward&) { ++heard; });
    ad->Destroy();
    screens.CloseAd(true);
    RunFor(stage, 0.05);
    EXPECT_EQ(heard, 0);
}

// Its helpers do not run the stage, unlike those of DisplayNetwork, so a test can ask first and
// let time pass later. Loading while the start is under way depends on this.
class VideoNetwork : public ::testing::Test {
  protected:
    explicit VideoNetwork(AdFill fill = AdFill::Fill) : network(stage, screens, fill, PLACEMENTS) {}

    // The answer to a load: the placement loaded, or the error's code.
    struct LoadAnswer {
        // Both keep these values until an answer comes, so false without an error means not
        // answered yet.
        bool is_loaded = false;
        std::optional<AdErrorCode> error;
    };
    // The listener shares ownership of the answer, so it may be called in a later frame even if
    // the test ignored the returned pointer.
    std::shared_ptr<LoadAnswer> Load(std::string_view placement) {
        auto answer = std::make_shared<LoadAnswer>();
        network.Load(placement,
                     {.on_loaded = [answer](const std::string&) { answer->is_loaded = true; },
                      .on_failed = [answer](const std::string&,
                                            const AdError& e) { answer->error = e.code; }});
        return answer;
    }
    struct ShowAnswer {
        std::vector<std::string> events;
    };
    std::shared_ptr<ShowAnswer> Show(std::string_view placement) {
        auto answer = std::make_shared<ShowAnswer>();
        VideoShowListener listener;
        listener.on_start = [answer](const std::string& p) {
            answer->events.push_back("start " + p);
        };
        listener.on_failure = [answer](const std::string& p, const AdError& e) {
            answer->events.push_back("failure " + p + ": " + std::string(AdErrorName(e.code)));
        };
        listener.on_complete = [answer](const std::string& p, VideoCompletion c) {
            answer->events.push_back((c == VideoCompletion::Completed ? "completed " : "skipped ") +
                                     p);
        };
        network.Show(placement, std::move(listener));
        return answer;
    }

    Stage stage;
    RecordingScreens screens;
    HouseVideoNetwork network;
};

TEST_F(VideoNetwork, AnswersALoadAskedWhileStartingOnceItHasStarted) {
    const auto before = Load("Rewarded");
    RunFor(stage, ANSWERED);
    ASSERT_TRUE(before->error);
    EXPECT_EQ(*before->error, AdErrorCode::NotInitialized) << "asked before any start";

    bool is_started = false;
    VideoInitializationListener listener;
    listener.on_complete = [&] { is_started = true; };
    network.Initialize("5481516", true, listener);
    const auto during = Load("Rewarded");
    EXPECT_FALSE(network.IsInitialized());
    // Twice the usual time: the start finishes first, and the load that waited for it is answered
    // after that.
    RunFor(stage, ANSWERED * 2);
    EXPECT_TRUE(is_started);
    EXPECT_TRUE(network.IsInitialized());
    EXPECT_TRUE(network.IsTestMode());
    EXPECT_TRUE(during->is_loaded);
    EXPECT_TRUE(network.IsLoaded("Rewarded"));
    EXPECT_FALSE(network.IsLoaded("Interstitial"));
}

// The load is asked before a frame has run, so it waits for the start. If the start fails, through
// the fill or a game id with a letter in it, the waiting load gets NotInitialized. With NoFill the
// start succeeds and the load fails by itself.
TEST_F(VideoNetwork, AnswersAsItsFillAndTheGameIdSay) {
    const struct {
        AdFill fill;
        const char* game_id;
        bool is_started;
        std::optional<AdErrorCode> load_error;
    } cases[] = {
        {AdFill::Fill, "5481516", true, std::nullopt},
        {AdFill::NoFill, "5481516", true, AdErrorCode::NoFill},
        {AdFill::Fail, "5481516", false, AdErrorCode::NotInitialized},
        {AdFill::Fill, "54x1516", false, AdErrorCode::NotInitialized},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(AdFillName(c.fill)) + " " + c.game_id);
        Stage own_stage;
        RecordingScreens own_screens;
        HouseVideoNetwork own(own_stage, own_screens, c.fill, PLACEMENTS);
        std::optional<AdErrorCode> start_error;
        VideoInitializationListener listener;
        listener.on_failed = [&](AdErrorCode e, const std::string&) { start_error = e; };
        own.Initialize(c.game_id, false, listener);
        std::optional<AdErrorCode> load_error;
        bool is_loaded = false;
        own.Load("Interstitial",
                 {.on_loaded = [&](const std::string&) { is_loaded = true; },
                  .on_failed = [&](const std::string&, const AdError& e) { load_error = e.code; }});
        RunFor(own_stage, ANSWERED * 2);
        EXPECT_EQ(own.IsInitialized(), c.is_started);
        EXPECT_EQ(start_error.has_value(), !c.is_started);
        EXPECT_EQ(load_error, c.load_error);
        EXPECT_EQ(is_loaded, !c.load_error.has_value());
    }
}

TEST_F(VideoNetwork, APlacementShownIsUsedUpAndEndsWatchedOrSkipped) {
    network.Initialize("5481516", false, {});
    RunFor(stage, ANSWERED);
    const auto not_loaded = Show("Rewarded");
    const auto unknown = Show("Banner");
    RunFor(stage, 0.05);
    EXPECT_EQ(not_loaded->events, std::vector<std::string>{"failure Rewarded: not ready"});
    EXPECT_EQ(unknown->events, std::vector<std::string>{"failure Banner: invalid request"});

    // Both kinds play a video here; their plans differ in close_after_seconds, 5 against 0, and in
    // is_rewarded. RecordingScreens closes an ad without waiting for that time. The repeated
    // placements show that a used one can be loaded again.
    const struct {
        const char* placement;
        float close_after;
        bool is_rewarded;
        bool is_watched;
        const char* end;
    } cases[] = {
        {"Rewarded", 0, true, false, "skipped Rewarded"},
        {"Rewarded", 0, true, true, "completed Rewarded"},
        {"Interstitial", 5, false, false, "skipped Interstitial"},
        {"Interstitial", 5, false, true, "completed Interstitial"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        Load(c.placement);
        RunFor(stage, ANSWERED);
        ASSERT_TRUE(network.IsLoaded(c.placement));
        const auto shown = Show(c.placement);
        // Used up by the call itself, before a frame has run.
        EXPECT_FALSE(network.IsLoaded(c.placement));
        ASSERT_TRUE(screens.ad);
        EXPECT_EQ(screens.ad->kind, FullScreenAdKind::Video);
        EXPECT_FLOAT_EQ(screens.ad->close_after_seconds, c.close_after);
        EXPECT_EQ(screens.ad->is_rewarded, c.is_rewarded);
        RunFor(stage, 0.05);
        screens.CloseAd(c.is_watched);
        EXPECT_EQ(shown->events,
                  (std::vector<std::string>{std::string("start ") + c.placement, c.end}));
        const auto again = Show(c.placement);
        RunFor(stage, 0.05);
        EXPECT_EQ(again->events.size(), 1u);
        EXPECT_TRUE(again->events[0].starts_with("failure")) << "used up";
    }
}

}  // namespace
}  // namespace kestrune
