// The game's start: what the first frame reads and builds, in its order; what a second start
// does instead; coming back from the background; and stored values no run could have written.
#include <cstdlib>
#include <filesystem>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/audio_source.hpp"
#include "platform/core/element.hpp"
#include "platform/input/button.hpp"
#include "platform/ui/label.hpp"
#include "play/spin/spin_cycle.hpp"
#include "screens/lobby/lobby.hpp"
#include "screens/lobby/paging.hpp"
#include "session/audio/game_audio.hpp"
#include "session/bonuses/bonuses.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/kept_folder_game.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

using namespace std::chrono;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

class GameStart : public testing::KeptFolderGame {
  protected:
    std::string LobbyCredits() {
        Element* credit = run->Find("MainView", "Credit");
        return credit != nullptr ? credit->GetComponent<Label>()->text : "(none)";
    }
};

// The first frame's steps: the player's state before the lobby, the lobby before the daily
// dialog over it, the reminders scheduled.
TEST_F(GameStart, TheFirstStartEverOffersTheDailyBonusAndRunsTheStepsInOrder) {
    Store(CreditKey(), int64_t{7000});  // an earlier install's credits, no record file yet
    Start(testing::Day(0));
    Game& game = run->game();

    // The player's state before the lobby, the lobby before the daily dialog over it.
    EXPECT_EQ(LobbyCredits(), "7,000");
    Element& lobby_layer = *run->stage().FindLayer("MainView");
    ASSERT_EQ(lobby_layer.ChildCount(), 2u);
    EXPECT_EQ(lobby_layer.Child(0).name, "BG");
    EXPECT_EQ(lobby_layer.Child(1).name, "DailyBonus");
    EXPECT_TRUE(game.GetBonuses().isDailyView);
    EXPECT_EQ(Read(run->prefs(), OpenCountKey()), 1);
    EXPECT_EQ(Read(run->prefs(), HourlyKey({})), floor<seconds>(testing::Day(0)) + minutes{10});
    EXPECT_EQ(Read(run->prefs(), DailyKey({})), floor<days>(testing::Day(0)));

    EXPECT_EQ(run->notifications().Status(24), NotificationStatus::Scheduled)
        << "the reminders are scheduled at the start";
    EXPECT_THAT(run->BannerRequests(), IsEmpty()) << "no banner at a first start";

    ASSERT_TRUE(run->CollectDaily());
    EXPECT_THAT(run->BannerRequests(), IsEmpty()) << "nor after its collect";
}

TEST_F(GameStart, LaterStartsFetchTheBannerUnlessTheDailyBonusIsDue) {
    Start(testing::Day(0));
    ASSERT_TRUE(run->CollectDaily());
    Start(testing::Day(0, hours{18}));
    EXPECT_FALSE(run->game().GetBonuses().isDailyView);
    EXPECT_THAT(run->BannerRequests(), Not(IsEmpty()));
    EXPECT_EQ(Read(run->prefs(), OpenCountKey()), 2);

    Start(testing::Day(1));
    EXPECT_TRUE(run->game().GetBonuses().isDailyView);
    EXPECT_THAT(run->BannerRequests(), IsEmpty());
    ASSERT_TRUE(run->CollectDaily());
    EXPECT_THAT(run->BannerRequests(), Not(IsEmpty())) << "the banner follows the collect";
}

// The web page brings the sounds after its first frame: a game started without their files
// makes no clips for them (a clip asked for too early would stay none), and once they have come
// every sound takes its clip and the lobby's music starts.
TEST_F(GameStart, SoundsThatComeAfterTheStartTakeTheirClipsAndTheMusicStarts) {
    const char* baked = std::getenv("KESTRUNE_ASSETS_DIR");
    ASSERT_NE(baked, nullptr);
    const std::filesystem::path set_from(baked);
    testing::TempFolder set;
    std::filesystem::copy_file(set_from / "manifest.json", set.Path() / "manifest.json");
    for (const char* kind : {"Images", "Fonts"})
        std::filesystem::create_directory_symlink(set_from / kind, set.Path() / kind);
    std::filesystem::copy(set_from / "Sounds", set.Path() / "Sounds.later",
                          std::filesystem::copy_options::recursive);
    ::setenv("KESTRUNE_ASSETS_DIR", set.Path().c_str(), 1);
    Start(testing::Day(0));
    ::setenv("KESTRUNE_ASSETS_DIR", set_from.c_str(), 1);
    Game& game = run->game();
    EXPECT_EQ(game.sounds.backgroundSound, nullptr);
    EXPECT_EQ(game.sounds.buttonSound, nullptr);
    ASSERT_NE(game.backgroundSource, nullptr);
    EXPECT_FALSE(game.backgroundSource->IsPlaying());

    std::filesystem::rename(set.Path() / "Sounds.later", set.Path() / "Sounds");
    game.GetAudio().TakeArrivedSounds();
    EXPECT_NE(game.sounds.buttonSound, nullptr);
    EXPECT_NE(game.sounds.bonusResultSound, nullptr);
    ASSERT_EQ(game.sounds.reelSound.size(), 3u);
    EXPECT_NE(game.sounds.reelSound.back(), nullptr);
    EXPECT_EQ(game.reelSource->clip, game.sounds.reelSound.front());
    EXPECT_EQ(game.bonusSource->clip, game.sounds.bonusSound);
    ASSERT_NE(game.sounds.backgroundSound, nullptr);
    EXPECT_EQ(game.backgroundSource->clip, game.sounds.backgroundSound);
    EXPECT_TRUE(game.backgroundSource->IsPlaying());
}

TEST_F(GameStart, StoredSwitchesAreTakenAtTheStart) {
    Store(IsSoundKey(), false);
    Store(IsBGMKey(), false);
    Store(IsReviewKey(), true);
    Start(testing::Day(0));
    EXPECT_FALSE(run->game().isSound);
    EXPECT_FALSE(run->game().isBGM);
    EXPECT_TRUE(run->game().isReview);
    ASSERT_NE(run->game().backgroundSource, nullptr);
    EXPECT_FALSE(run->game().backgroundSource->IsPlaying());

    Store(IsBGMKey(), true);
    Start(testing::Day(0));
    EXPECT_TRUE(run->game().backgroundSource->IsPlaying());
}

TEST_F(GameStart, ComingBackShowsTheDailyDialogWhenDueOrTheBannerWhenItIsOld) {
    Start(testing::Day(0));
    ASSERT_TRUE(run->CollectDaily());
    HeadlessApp& app = run->app();
    testing::SetClock& clock = run->clock;

    // Leaving reschedules the reminders from now; the first return ever only notes the time.
    clock.Advance(hours{1});
    app.Background();
    const ScheduledNotification* reminder = run->notifications().Current().Find(24);
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(reminder->notification.fire_time,
              local_seconds{floor<seconds>(clock.UtcNow()).time_since_epoch()} + days{3})
        << "the come-back reminder counts from the moment the player left";
    clock.Advance(hours{3});
    app.Foreground();
    EXPECT_EQ(Read(run->prefs(), BannerKey()), floor<seconds>(clock.UtcNow()));
    EXPECT_THAT(run->BannerRequests(), IsEmpty());

    app.Background();
    clock.Advance(hours{3});
    app.Foreground();
    EXPECT_THAT(run->BannerRequests(), Not(IsEmpty())) << "the banner is over two hours old";
    EXPECT_FALSE(run->game().GetBonuses().isDailyView);

    app.Background();
    clock.Set(testing::Day(1));
    app.Foreground();
    EXPECT_TRUE(run->game().GetBonuses().isDailyView) << "a new day's bonus";
    app.Background();
    app.Foreground();
    EXPECT_EQ(run->stage().FindLayer("MainView")->ChildCount(), 2u) << "one dialog, not two";
}

// The very first return from the background offers a daily bonus that is due by then.
TEST_F(GameStart, TheFirstReturnOffersTheDailyBonusDueThen) {
    Start(testing::Day(0));
    ASSERT_TRUE(run->CollectDaily());
    ASSERT_FALSE(Read(run->prefs(), BannerKey()));
    run->app().Background();
    run->clock.Set(testing::Day(1));
    run->app().Foreground();
    EXPECT_TRUE(run->game().GetBonuses().isDailyView);
    EXPECT_EQ(Read(run->prefs(), BannerKey()), floor<seconds>(testing::Day(1)));
    EXPECT_THAT(run->BannerRequests(), IsEmpty());
}

// Values no run of the game writes (an edited store, a damaged value read back) fall back to
// safe ones: the game starts and plays on.
TEST_F(GameStart, DamagedCountersFallBackToSafeValues) {
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t bet, spins, opens, page;
        int32_t bet_taken, spins_taken, opens_stored, page_shown;
    };
    const Case cases[] = {
        {99, -4, MAX, 99, 0, 0, MAX, 0},
        {-1, 12, -5, -1, 0, 12, 1, 0},
        {10, 40, 3, 13, 10, 40, 4, 13},  // the highest values a game writes stand
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bet);
        Store(BetIndexKey(), c.bet);
        Store(SpinCountKey(), c.spins);
        Store(OpenCountKey(), c.opens);
        Store(ThemeIndexKey(), c.page);
        Start(testing::Day(0));
        EXPECT_EQ(run->game().GetSpinCycle().BetIndex(), c.bet_taken);
        EXPECT_EQ(run->game().GetSpinCycle().spin_count, c.spins_taken);
        EXPECT_EQ(Read(run->prefs(), OpenCountKey()), c.opens_stored);
        ASSERT_NE(run->game().GetLobby().Pager(), nullptr);
        EXPECT_EQ(run->game().GetLobby().Pager()->CurrentPage(), c.page_shown);
    }
}

}  // namespace
}  // namespace kestrune
