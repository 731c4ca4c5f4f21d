/*
 * Plays sounds through Audio, its sources and its clips, and looks at the mixer's channels to see
 * what really sounds. An Audio is made from Resources, which find the files, and a MixerLoader,
 * which loads the mixer library while running. Audio hands out clips and sources; a source has one
 * channel for its own clip and starts one-shots on others. Time moves only through Update, which
 * starts delayed sounds and applies changed volumes. Tests about opening a device first drop the
 * fixture's audio, which is already open.
 */
#include "platform/audio/audio.hpp"

#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/mixer_library.hpp"
#include "platform/audio/play_sound.hpp"
#include "platform/resources/resources.hpp"
#include "tests/support/asset_folder.hpp"

namespace kestrune {
namespace {

using ::testing::HasSubstr;

// Runs on SDL's dummy audio driver. The clips last minutes, so none ends by
// itself while a test looks at it; delays wait on the test's own clock.
class AudioTest : public ::testing::Test {
  protected:
    // The sound files are written once and shared by the tests of this suite, while the loader,
    // the audio and the clips are new for each test.
    static void SetUpTestSuite() {
        folder = new testing::AssetFolder();
        folder->AddSound("Sounds/winSound", 120);
        folder->AddSound("Sounds/stopSound", 120);
        folder->AddSound("Sounds/buttonSound", 120);
        folder->AddBrokenFile("Sounds/broken", "sound", "Sounds/broken.wav");
        folder->WriteManifest();
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    void SetUp() override {
        // Must come before Open, since SDL picks its driver when audio starts. The 1 overwrites a
        // value already set: the environment outlives a test, and one below leaves the name of a
        // driver that does not exist.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        resources = std::make_unique<Resources>(folder->Dir());
        audio = std::make_unique<Audio>(*resources, loader);
        ASSERT_TRUE(audio->Open());
        win = audio->Clip("Sounds/winSound");
        stop = audio->Clip("Sounds/stopSound");
        ASSERT_NE(win, nullptr);
        ASSERT_NE(stop, nullptr);
    }
    // Clips go first, then the audio they came from, then the resources it was made with. This
    // also runs when SetUp stopped half way, where resetting an empty pointer does nothing.
    void TearDown() override {
        win.reset();
        stop.reset();
        audio.reset();
        resources.reset();
    }

    // What the audio plays through, for the tests to look at the channels with.
    const MixerLibrary& Mixer() { return *loader.Get(); }

    static testing::AssetFolder* folder;
    // Declared before the audio that is given it, so it is destroyed after it.
    MixerLoader loader;
    std::unique_ptr<Resources> resources;
    std::unique_ptr<Audio> audio;
    AudioClipPtr win;
    AudioClipPtr stop;
};
// A static member that is not inline needs this one definition outside the class.
testing::AssetFolder* AudioTest::folder = nullptr;

TEST_F(AudioTest, WithoutASoundDeviceTheDummyDriverIsUsed) {
    // The fixture's audio already runs on the dummy driver. It has to go before the name is
    // changed, or the check of the current driver would prove nothing.
    win.reset();
    stop.reset();
    audio.reset();
    SDL_setenv("SDL_AUDIODRIVER", "no-such-sound-card", 1);
    Audio fallback(*resources, loader);
    EXPECT_TRUE(fallback.Open());
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    AudioSource& source = fallback.CreateSource();
    source.clip = fallback.Clip("Sounds/winSound");
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioTest, TheDeviceOpensAndAClipIsReadOnlyAtTheFirstSound) {
    win.reset();
    stop.reset();
    audio.reset();
    Audio lazy(*resources, loader);
    // A clip can be had before any device is open: it knows its file, but Chunk stays null until
    // the first sound.
    const AudioClipPtr clip = lazy.Clip("Sounds/winSound");
    ASSERT_NE(clip, nullptr);
    AudioSource& source = lazy.CreateSource();
    source.Stop();
    lazy.Update(1.0);
    // Made, asked and stopped: nothing sounded, so no device and nothing read.
    EXPECT_FALSE(lazy.IsOpen());
    EXPECT_EQ(clip->Chunk(), nullptr);
    EXPECT_EQ(lazy.PlayingChannels(), 0);

    source.PlayOneShot(clip);
    EXPECT_TRUE(lazy.IsOpen());
    ASSERT_NE(clip->Chunk(), nullptr);
    EXPECT_EQ(lazy.PlayingChannels(), 1);
    // Every sample of the file, as the mixer's own loader gives them.
    Mix_Chunk* decoded = Mixer().LoadFile(resources->SoundFile("Sounds/winSound")->c_str());
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(clip->Chunk()->alen, decoded->alen);
    EXPECT_EQ(std::memcmp(clip->Chunk()->abuf, decoded->abuf, decoded->alen), 0);
    // This chunk was loaded by the test and is the test's to free; the clip keeps its own.
    Mixer().free_chunk(decoded);
}

TEST_F(AudioTest, WithoutTheMixerLibrarySoundIsOffAndTheGamePlaysOn) {
    // A loader of its own, so the fixture's working one is left alone.
    MixerLoader missing("libkestrune-no-such-mixer.so.0");
    Audio silent(*resources, missing);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(silent.Open());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(said, HasSubstr("libkestrune-no-such-mixer.so.0 could not be loaded"));
    EXPECT_THAT(said, HasSubstr("sound is off"));
    // Every call still works and plays nothing.
    AudioSource& source = silent.CreateSource();
    source.clip = silent.Clip("Sounds/winSound");
    source.loop = true;
    source.Play();
    source.PlayOneShot(silent.Clip("Sounds/stopSound"), 1);
    source.SetVolume(0.5f);
    silent.Update(1.0);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(silent.IsOpen());
    EXPECT_EQ(silent.PlayingChannels(), 0);
    source.Stop();
}

TEST(MixerLibrary, AMissingLibraryOrFunctionIsNamed) {
    struct Case {
        const char* soname;
        const char* error;  // empty: loads whole
    };
    // The last case names a real library that loads but is not the mixer, so the failure comes
    // from looking up a function and the message names that function.
    for (const Case& c : {
             Case{MIXER_SONAME, ""},
             Case{"libkestrune-no-such-mixer.so.0",
                  "libkestrune-no-such-mixer.so.0 could not be loaded: "},
             Case{"libSDL2-2.0.so.0", "libSDL2-2.0.so.0 has no Mix_OpenAudio"},
         }) {
        SCOPED_TRACE(c.soname);
        MixerLoader loader(c.soname);
        const Result<MixerLibrary>& library = loader.Get();
        if (c.error[0] == '\0') {
            ASSERT_TRUE(library) << library.error();
            EXPECT_NE(library->free_chunk, nullptr);
        } else {
            ASSERT_FALSE(library);
            // Only a part is compared, because the reason that follows the colon comes from the
            // system.
            EXPECT_THAT(library.error(), HasSubstr(c.error));
        }
        // The same address from a second call shows that the loader keeps its result, failure
        // included, and hands out a reference to it.
        EXPECT_EQ(&loader.Get(), &library) << "loaded once";
    }
}

TEST_F(AudioTest, ClipsAreLoadedOnceByNameAndUnknownOnesAreNone) {
    // The pointers are equal, not just the names: asking twice gives the one shared clip.
    EXPECT_EQ(audio->Clip("Sounds/winSound"), win);
    EXPECT_EQ(win->Name(), "Sounds/winSound");
    EXPECT_EQ(audio->Clip("Sounds/nothing"), nullptr);
    EXPECT_EQ(audio->Clip("Sounds/broken"), nullptr);

    AudioSource& source = audio->CreateSource();
    // An unknown clip is null, and sources accept null for both kinds of play, so callers need not
    // check what Clip gave them.
    source.clip = audio->Clip("Sounds/nothing");
    source.Play();
    source.PlayOneShot(nullptr, 1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio->PlayingChannels(), 0);
}

TEST_F(AudioTest, PlayRestartsTheOwnClipAndStopEndsIt) {
    AudioSource& reel = audio->CreateSource();
    reel.clip = win;
    reel.loop = true;
    EXPECT_FALSE(reel.IsPlaying());
    reel.Play();
    EXPECT_TRUE(reel.IsPlaying());
    // SoundingClip tells what is on the source's channel now, whereas the clip field is what Play
    // will take.
    EXPECT_EQ(reel.SoundingClip(), win.get());
    reel.clip = stop;
    reel.Play();  // the own channel takes the new clip; nothing else sounds
    EXPECT_EQ(reel.SoundingClip(), stop.get());
    EXPECT_EQ(audio->PlayingChannels(), 1);
    reel.Stop();
    EXPECT_FALSE(reel.IsPlaying());
    EXPECT_EQ(audio->PlayingChannels(), 0);
}

TEST_F(AudioTest, OneShotsMixWithTheOwnClipAndSurviveStop) {
    AudioSource& source = audio->CreateSource();
    source.clip = win;
    source.Play();
    source.PlayOneShot(stop, 1);
    source.PlayOneShot(stop, 0.5f);
    // One channel for the own clip and one for each one-shot; the same clip can sound twice at
    // once.
    EXPECT_EQ(audio->PlayingChannels(), 3);
    EXPECT_EQ(source.SoundingClip(), win.get());  // one-shots never replace the own clip
    source.Stop();
    EXPECT_EQ(audio->PlayingChannels(), 2);
}

TEST_F(AudioTest, DelayedPlayWaitsForTheGameClockAndReplacesTheClip) {
    AudioSource& source = audio->CreateSource();
    source.clip = win;
    source.Play();
    audio->Update(10.0);

    source.clip = stop;
    source.PlayDelayed(0.5);
    EXPECT_TRUE(source.IsPlaying());            // waiting counts as playing
    EXPECT_EQ(source.SoundingClip(), nullptr);  // the old clip stopped at once
    // The start is due at 10.0 + 0.5 = 10.5 on the clock given to Update. At 10.49 it still waits,
    // and reaching 10.5 exactly is enough.
    audio->Update(10.49);
    EXPECT_EQ(source.SoundingClip(), nullptr);
    audio->Update(10.5);
    EXPECT_EQ(source.SoundingClip(), stop.get());

    // Stop cancels a pending start.
    source.PlayDelayed(1.0);
    source.Stop();
    // The cancelled start was due at 10.5 + 1.0 = 11.5, so by 12.0 it would have sounded.
    audio->Update(12.0);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, PlaySoundHonoursTheSoundSwitchAndTheDelay) {
    AudioSource& effects = audio->CreateSource();
    audio->Update(1.0);

    PlaySound(effects, win, 1, 0, /*isSound=*/false);
    PlaySound(effects, win, 1, 0.3f, /*isSound=*/false);
    // Well past 1.3, when the delayed sound would have started had the switch been on.
    audio->Update(2.0);
    EXPECT_EQ(audio->PlayingChannels(), 0);
    EXPECT_EQ(effects.clip, nullptr);  // a delayed clip with sound off is not even taken

    PlaySound(effects, win, 1, 0, true);  // a one-shot: the source's own clip is untouched
    EXPECT_EQ(audio->PlayingChannels(), 1);
    EXPECT_EQ(effects.clip, nullptr);

    PlaySound(effects, stop, 0.2f, 0.3f, true);  // delayed: becomes the source's own clip
    EXPECT_EQ(effects.clip, stop);
    audio->Update(2.3);
    EXPECT_EQ(effects.SoundingClip(), stop.get());
    // The one-shot from before still sounds beside the source's own clip.
    EXPECT_EQ(audio->PlayingChannels(), 2);
}

TEST_F(AudioTest, VolumeFollowsTheSourceAndScalesItsOneShots) {
    AudioSource& background = audio->CreateSource();
    background.clip = win;
    background.volume = 0.25f;
    background.loop = true;
    background.Play();
    // Channel 0 belongs to the first source made, and a volume of -1 asks the mixer without
    // changing anything. Play sets the volume itself, so no Update is needed yet: 0.25 of 128 is
    // 32.
    EXPECT_EQ(Mixer().volume(0, -1), MIX_MAX_VOLUME / 4);
    background.volume = 1;
    // Writing the field alone does not reach a channel that already sounds; Update carries it
    // there.
    audio->Update(0.1);
    EXPECT_EQ(Mixer().volume(0, -1), MIX_MAX_VOLUME);
    background.volume = 7;  // out of range: clamped
    audio->Update(0.2);
    EXPECT_EQ(Mixer().volume(0, -1), MIX_MAX_VOLUME);

    background.volume = 0.5f;
    background.PlayOneShot(stop, 0.5f);
    int loudest_one_shot = 0;
    // One-shots use the channels after those kept for the sources. Just one is playing, so the
    // loudest is that one, at 0.5 x 0.5 = 0.25 of the maximum. With none playing the result would
    // stay 0 and fail.
    for (int channel = Audio::MAX_SOURCES; channel < Audio::CHANNELS; ++channel) {
        if (Mixer().playing(channel))
            loudest_one_shot = std::max(loudest_one_shot, Mixer().volume(channel, -1));
    }
    EXPECT_EQ(loudest_one_shot, MIX_MAX_VOLUME / 4);
}

}  // namespace
}  // namespace kestrune
