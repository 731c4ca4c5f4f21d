// The options screen and the paytable in the running game: the switches and what they silence,
// their stored keys across a restart, the close with its rating chance, and every machine's
// payout picture.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/theme.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/input/slider.hpp"
#include "platform/input/toggle.hpp"
#include "platform/notifications/desktop_notifications.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "screens/options/options_rules.hpp"
#include "session/game.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using Draw = testing::ScriptedGameRandom::Draw;

// A missing element and an element without a label give the same marker text, so a wrong name
// fails as a readable comparison and not as a null access.
std::string Text(Element* element) {
    Label* label = element != nullptr ? element->GetComponent<Label>() : nullptr;
    return label != nullptr ? label->text : "(none)";
}

// A switch's face: whether its green check shows, and its caption.
struct SwitchState {
    bool is_green;
    std::string caption;
    // Lets a test compare check mark and caption in one expectation.
    friend bool operator==(const SwitchState&, const SwitchState&) = default;
};

// Looks at the face's direct children for the caption, and with several labels the last one wins.
// The check mark counts as showing by its own active flag, whatever its parents' state.
SwitchState StateOf(Element* face) {
    if (face == nullptr) return {false, "(none)"};
    Element* check = face->Find("Toggle");
    std::string caption;
    for (const auto& child : face->Children()) {
        if (Label* label = child->GetComponent<Label>()) caption = label->text;
    }
    return {check != nullptr && check->IsActiveSelf(), caption};
}

// The options screen over the lobby of a game whose daily bonus is collected.
struct Options : ::testing::Test {
    // Declared before the game so that it outlives it. The restart tests start a second game on
    // the same folder, which is how stored settings carry over.
    testing::TempFolder folder;
    std::unique_ptr<testing::TestGame> run = testing::TestGame::StartedOn(folder.Path());

    // A failed assertion here keeps the test body from running, so no test goes on with the daily
    // bonus still open over the lobby.
    void SetUp() override { ASSERT_TRUE(run->CollectDaily()); }
    // Asks the current run each time. After a restart an older reference to the game would be
    // dead, so those tests call this again instead of keeping one.
    Game& game() { return run->game(); }
    void Open() {
        game().ShowInfo(*game().mainView);
        run->app().Frames(1);
    }
    // Finds the element afresh on each call and gives null when there is none. A pointer from it
    // must not be kept past the closing of the screen.
    Element* Switch(const char* name) { return run->Find("MainView", name); }
};

TEST_F(Options, TheSwitchesOpenAsTheFlagsStand) {
    const struct {
        bool is_sound;
        bool is_bgm;
        SwitchState sound;
        SwitchState ambient;
    } cases[] = {
        {true, false, {true, "SOUND\nON"}, {false, "MUSIC\nOFF"}},
        {false, true, {false, "SOUND\nOFF"}, {true, "MUSIC\nON"}},
    };
    for (const auto& c : cases) {
        // The flags are set directly and not by a tap. The stored key therefore stays empty, and
        // the check below can show that merely opening the screen writes nothing.
        game().isSound = c.is_sound;
        game().isBGM = c.is_bgm;
        Open();
        EXPECT_EQ(StateOf(Switch("SoundSwitch")), c.sound);
        EXPECT_EQ(StateOf(Switch("AmbientSwitch")), c.ambient);
        EXPECT_EQ(Text(run->Find("MainView", "AmbientText")), c.ambient.caption);
        EXPECT_EQ(run->prefs().GetString("isSound", ""), "")
            << "building the screen stores nothing";
        // Removes the screen so that the next pass finds the elements of its own screen and not
        // those of the last one.
        run->Find("MainView", "Info")->Destroy();
    }
}

TEST_F(Options, SoundOffSilencesEveryEffectDelayedOnesIncluded) {
    Game& g = game();
    ASSERT_NE(g.audioSource, nullptr);
    const Audio& audio = *g.GetApp().GetAudio();
    // The reel and bonus loops sounding, and a credit sound waiting for its delay.
    g.reelSource->Play();
    g.bonusSource->Play();
    // With a delay, here half a second, the clip goes through the game's effect source and counts
    // as playing while it waits. That is why this source is the one to watch for a delayed sound.
    g.PlaySound(g.sounds.creditSound, 1, 0.5f);
    ASSERT_TRUE(g.audioSource->IsPlaying());
    Open();

    ASSERT_TRUE(run->app().TapName("SoundSwitch"));
    EXPECT_FALSE(g.isSound);
    EXPECT_EQ(StateOf(Switch("SoundSwitch")), (SwitchState{false, "SOUND\nOFF"}));
    EXPECT_EQ(run->prefs().GetString("isSound", ""), "False");
    EXPECT_FALSE(g.reelSource->IsPlaying());
    EXPECT_FALSE(g.bonusSource->IsPlaying());
    EXPECT_FALSE(g.audioSource->IsPlaying()) << "the delayed clip never sounds";
    // One-shots already sounding play out (in real time); nothing new joins them.
    const int sounding = audio.PlayingChannels();
    g.PlaySound(g.sounds.buttonSound, 1);
    g.PlaySound(g.sounds.creditSound, 1, 0.1f);
    // At most, not equal: one-shots that were already sounding may end between the two counts, but
    // the two sounds just asked for must not add a channel.
    EXPECT_LE(audio.PlayingChannels(), sounding);
    // Waits longer than the delay of 0.1 seconds, so a clip queued in spite of the switch would
    // have had time to start.
    run->app().Wait(0.2);
    EXPECT_FALSE(g.audioSource->IsPlaying());
    EXPECT_TRUE(g.backgroundSource->IsPlaying()) << "the music has its own switch";

    ASSERT_TRUE(run->app().TapName("SoundSwitch"));
    EXPECT_TRUE(g.isSound);
    EXPECT_EQ(run->prefs().GetString("isSound", ""), "True");
    EXPECT_FALSE(g.reelSource->IsPlaying()) << "switching on does not restart the reel loop";
    g.PlaySound(g.sounds.creditSound, 1, 0.1f);
    EXPECT_TRUE(g.audioSource->IsPlaying()) << "delayed clips wait for their time again";
}

TEST_F(Options, TheMusicFollowsItsOwnSwitchAndBothSurviveARestart) {
    Open();
    ASSERT_TRUE(game().backgroundSource->IsPlaying());
    // The caption is tapped here, not the switch's face, and works the same. Three taps in all
    // leave the music off, and one on the sound switch leaves the effects off, so both are off for
    // the restart.
    ASSERT_TRUE(run->app().TapName("AmbientText"));
    EXPECT_FALSE(game().isBGM);
    EXPECT_TRUE(game().isSound);
    EXPECT_FALSE(game().backgroundSource->IsPlaying());
    EXPECT_EQ(Text(run->Find("MainView", "AmbientText")), "MUSIC\nOFF");
    ASSERT_TRUE(run->app().TapName("AmbientText"));
    EXPECT_TRUE(game().backgroundSource->IsPlaying());
    ASSERT_TRUE(run->app().TapName("AmbientText"));
    ASSERT_TRUE(run->app().TapName("SoundSwitch"));

    // Ends the old game before the new one starts. Assigning directly would build the second game
    // on the folder while the first still had it in use.
    run.reset();
    run = testing::TestGame::StartedOn(folder.Path());
    EXPECT_FALSE(game().isSound);
    EXPECT_FALSE(game().isBGM);
    EXPECT_FALSE(game().backgroundSource->IsPlaying()) << "no music at the start";
    Open();
    EXPECT_EQ(StateOf(Switch("SoundSwitch")), (SwitchState{false, "SOUND\nOFF"}));
    EXPECT_EQ(StateOf(Switch("AmbientSwitch")), (SwitchState{false, "MUSIC\nOFF"}));
}

// The volumes as the sliders set them: the effects' three sources and the music's own, heard at
// once while the knob moves and stored once, in whole percent, when it is let go.
TEST_F(Options, TheVolumeSlidersSetTheSourcesAndAreKept) {
    Open();
    Element* effects = Switch("EffectsVolume");
    Element* music = Switch("MusicVolume");
    ASSERT_NE(effects, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(game().soundVolume, 1);
    EXPECT_FLOAT_EQ(game().backgroundSource->volume, MUSIC_SOURCE_VOLUME);

    // A drag over the music slider from its right end to a quarter of its width.
    const Rect track = music->WorldRect();
    const float y = track.y + track.height / 2;
    // Ends at a quarter of the track, so the volume should be near 0.25. The drag works in screen
    // positions, hence the small tolerances on the live values, while the stored figure is exactly
    // 25 because it is kept as whole percent.
    run->app().Drag({track.x + track.width, y}, {track.x + track.width / 4, y}, 0.3);
    EXPECT_NEAR(game().musicVolume, 0.25f, 0.02f);
    EXPECT_NEAR(game().backgroundSource->volume, MUSIC_SOURCE_VOLUME * 0.25f, 0.01f);
    EXPECT_NEAR(music->Find("Fill")->GetComponent<Image>()->fill_amount, 0.25f, 0.02f);
    EXPECT_EQ(Read(run->prefs(), MusicVolumeKey()), 25);
    EXPECT_FLOAT_EQ(game().soundVolume, 1) << "the effects keep theirs";

    // The keyboard's steps: a tenth each, kept on the tenths.
    effects->GetComponent<Slider>()->Step(-3);
    // Three steps down from full volume: 1 - 3 × 0.1 = 0.7, stored as 70. The three effect sources
    // take the new value at once.
    EXPECT_FLOAT_EQ(game().soundVolume, 0.7f);
    for (AudioSource* source : {game().audioSource, game().reelSource, game().bonusSource})
        EXPECT_FLOAT_EQ(source->volume, 0.7f);
    EXPECT_EQ(Read(run->prefs(), SoundVolumeKey()), 70);

    run.reset();
    run = testing::TestGame::StartedOn(folder.Path());
    EXPECT_FLOAT_EQ(game().soundVolume, 0.7f);
    // Exact this time, without a tolerance: after the restart the volume comes from the stored 25
    // and no longer from where the knob was let go.
    EXPECT_FLOAT_EQ(game().musicVolume, 0.25f);
    EXPECT_FLOAT_EQ(game().reelSource->volume, 0.7f);
    Open();
    EXPECT_FLOAT_EQ(Switch("EffectsVolume")->GetComponent<Slider>()->Value(), 0.7f);
}

TEST(OptionsVolumes, AStoredVolumeOutOfReachIsKeptWithinIt) {
    // A stored percent is divided by 100 and held between 0 and 1: 250 becomes 1, -5 becomes 0 and
    // 55 becomes 0.55. Zero is a valid stored value and means silence, not a missing setting.
    const struct {
        int32_t stored;
        float volume;
    } cases[] = {{250, 1}, {-5, 0}, {0, 0}, {55, 0.55f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        testing::TestGame h;
        // Written before the game starts, because the volumes are read from storage at the start.
        // Each row gets a game of its own, so no row sees another's values.
        Write(h.prefs(), SoundVolumeKey(), c.stored);
        Write(h.prefs(), MusicVolumeKey(), c.stored);
        Game& game = h.Start();
        EXPECT_FLOAT_EQ(game.soundVolume, c.volume);
        EXPECT_FLOAT_EQ(game.audioSource->volume, c.volume);
        // The music has a base level of its own, and the player's volume scales it, whereas the
        // effect source takes the volume as it is.
        EXPECT_FLOAT_EQ(game.backgroundSource->volume, MUSIC_SOURCE_VOLUME * c.volume);
    }
}

TEST_F(Options, TheRemindersSwitchIsStoredAndTheScheduleFollowsIt) {
    EXPECT_TRUE(game().is_reminders) << "on for a new player";
    Open();
    EXPECT_EQ(StateOf(Switch("RemindersSwitch")), (SwitchState{true, "REMINDERS\nON"}));
    // A copy, taken before the clock moves and the switch is tapped, so that the schedule sent
    // afterwards can be compared with it. The check asks for a different list of notifications,
    // not for an empty one.
    const NotificationSchedule before = run->notifications().Current();
    run->clock.Advance(std::chrono::hours(30));  // the reminders counted from now move on
    ASSERT_TRUE(run->app().TapName("RemindersText"));
    EXPECT_FALSE(game().is_reminders);
    EXPECT_EQ(StateOf(Switch("RemindersSwitch")), (SwitchState{false, "REMINDERS\nOFF"}));
    EXPECT_EQ(run->prefs().GetString("isReminders", ""), "False");
    EXPECT_NE(run->notifications().Current().notifications, before.notifications)
        << "the schedule is sent again at once";

    run.reset();
    run = testing::TestGame::StartedOn(folder.Path());
    EXPECT_FALSE(game().is_reminders);
    Open();
    EXPECT_EQ(StateOf(Switch("RemindersSwitch")), (SwitchState{false, "REMINDERS\nOFF"}));
}

TEST_F(Options, TheScreenHoldsTheRatingTheVersionAndNoPrivacyButtonWithoutAForm) {
    Open();
    EXPECT_EQ(Text(run->Find("MainView", "OptionsText")), "OPTIONS");
    EXPECT_EQ(Text(run->Find("MainView", "ReviewNow")),
              "Are you enjoying 'KESTRUNE'? Please rate 'KESTRUNE'!");
    EXPECT_EQ(Text(run->Find("MainView", "ProjectVersion")), "v1.2.5");
    EXPECT_EQ(run->Find("MainView", "Privacy Options"), nullptr);
    EXPECT_FALSE(game().IsConsentFormAvailable()) << "a run without a consent service";
    ASSERT_TRUE(run->app().TapName("RateNow"));
    // Exactly one page is opened by one tap, and the run records it instead of leaving the game.
    EXPECT_THAT(run->OpenedPages(), ElementsAre("https://example.org/kestrune/rate/"));
    EXPECT_NE(run->Find("MainView", "Info"), nullptr) << "rating leaves the screen open";
}

// Closing with the rating question's chance: spins played, whether the player agreed to rate,
// and the draw when one is made.
TEST(OptionsClose, TheRatingQuestionHasItsChanceOnlyAfterFiftySpins) {
    // The two limits are tested on both sides. Fifty spins make no draw and 51 do; a draw of 9
    // asks the question and a draw of 10 does not. A player who has agreed to rate is not drawn
    // for, even at 500 spins.
    const struct {
        const char* what;
        int32_t spins;
        bool is_reviewed;
        std::vector<Draw> draws;
        bool is_asked;
    } cases[] = {
        {"fifty spins: no draw", 50, false, {}, false},
        {"agreed to rate: no draw", 500, true, {}, false},
        {"a draw below ten", 51, false, {{0, 100, 9}}, true},
        {"a draw of ten", 51, false, {{0, 100, 10}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TestGame h;
        Write(h.prefs(), SpinCountKey(), c.spins);
        Write(h.prefs(), IsReviewKey(), c.is_reviewed);
        Game& game = h.Start();
        // The daily bonus may open at the start and would lie over the lobby, so it is removed
        // when it is there.
        if (Element* daily = game.mainView->Find("DailyBonus")) daily->Destroy();
        game.ShowInfo(*game.mainView);
        h.random.Script(c.draws);
        // Counted after the start and the opening of the screen, so that random numbers used by
        // those are left out and the difference belongs to the close alone.
        const int64_t draws_before = h.random.range_calls;
        ASSERT_TRUE(h.app().TapName("Close"));
        // The number of scripted draws is also the number expected. The rows with an empty list
        // therefore prove that no random number is used at all, not merely that the question stays
        // away.
        EXPECT_EQ(h.random.range_calls - draws_before, static_cast<int64_t>(c.draws.size()));
        EXPECT_TRUE(h.random.mismatches.empty());
        EXPECT_EQ(game.mainView->Find("Info"), nullptr) << "the screen is closed either way";
        const bool is_asked = game.mainView->Find("Cancel") != nullptr;  // LATER
        EXPECT_EQ(is_asked, c.is_asked);
        // The question takes the close's place: that close counts no ad.
        EXPECT_EQ(game.ad_cadence.Ads(), c.is_asked ? 0 : 1);
    }
}

TEST(Paytable, EveryMachineShowsItsOwnPictureWithItsTopEdgeOnOneLine) {
    testing::TestGame h;
    Game& game = h.Start();
    game.gameView->SetActive(true);
    // Themes are numbered from 1, so the loop includes THEME_COUNT itself. One game serves all the
    // passes, and each must close its paytable before the next opens.
    for (int32_t n = 1; n <= THEME_COUNT; ++n) {
        const auto theme = static_cast<Theme>(n);
        SCOPED_TRACE(std::string(ThemeName(theme)));
        game.ShowPaytable(theme);
        h.app().Frames(1);
        Element* cover = game.gameView->Find("Paytable");
        ASSERT_NE(cover, nullptr);
        Element& panel = cover->Child(1);  // under the LOADING text
        EXPECT_EQ(panel.GetComponent<Image>()->SpritePath(), "Images/popup_paytable");
        EXPECT_EQ(panel.position, (Vec2{0, 0}));
        const std::string picture_path =
            "Images/theme_" + std::string(ThemeName(theme)) + "/paytable";
        // The picture is found by its sprite path among the panel's direct children. A machine
        // that showed another's picture would leave this null and fail below.
        const Element* picture = nullptr;
        for (const auto& child : panel.Children()) {
            const Image* image = child->GetComponent<Image>();
            if (image != nullptr && image->SpritePath() == picture_path) picture = child.get();
        }
        ASSERT_NE(picture, nullptr);
        EXPECT_GT(picture->size.y, 100) << "at its native size";
        // Positions are centres with y pointing up, so centre plus half the height is the top
        // edge. It must be 290 whatever the picture's own height.
        EXPECT_FLOAT_EQ(picture->position.y + picture->size.y / 2, 290);
        ASSERT_TRUE(h.app().TapSprite("Images/bt_close"));
        EXPECT_EQ(game.gameView->Find("Paytable"), nullptr);
    }
    // The count has grown by one for each pass of the loop, since closing a paytable goes through
    // the same cadence as other screens.
    EXPECT_EQ(game.ad_cadence.Ads(), THEME_COUNT) << "every close counts towards the ad";
}

TEST(Paytable, APictureOfAnyHeightHangsFromTheSameLine) {
    // The centre drops as the picture grows: a height of 680 gives 290 - 340 = -50, 1000 gives
    // -210 and 1 gives 289.5. No lower limit applies, so a very tall picture simply reaches
    // further down.
    for (const float height : {680.0f, 1000.0f, 1.0f}) {
        const Vec2 at = PaytablePicturePosition(height);
        EXPECT_FLOAT_EQ(at.y + height / 2, 290) << height;
        EXPECT_FLOAT_EQ(at.x, 0);
    }
}

}  // namespace
}  // namespace kestrune
