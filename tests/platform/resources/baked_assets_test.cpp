/*
 * Loads a whole asset set through Resources and Audio and holds the results against the set's
 * manifest and SDL_image's own decoding. The fixture chooses the folder and opens Resources on it;
 * the tests then walk the manifest entries or ask for fixed paths.
 */
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/mixer_library.hpp"
#include "platform/resources/resources.hpp"

namespace kestrune {
namespace {

// The asset set the build bakes, read the way the game reads it: every entry of its
// manifest is taken, and every resource loads. Skipped when the set is not baked.
class BakedAssets : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("KESTRUNE_ASSETS_DIR");
        // A variable that is set but empty counts as unset, and the folder given at build time is
        // used.
        assets_dir = dir != nullptr && dir[0] != '\0' ? dir : KESTRUNE_BUILD_ASSETS_DIR;
        if (!std::filesystem::exists(assets_dir / "manifest.json"))
            GTEST_SKIP() << "no baked asset set in " << assets_dir;
        // The 1 replaces a driver already set, so opening the audio needs no sound device. It must
        // be in place before Audio::Open runs.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        resources = std::make_unique<Resources>(assets_dir);
    }
    std::filesystem::path assets_dir;
    // Made in SetUp once the folder is known; stays null when the test is skipped, as the skip
    // returns first.
    std::unique_ptr<Resources> resources;
};

TEST_F(BakedAssets, EveryManifestEntryIsTakenAndEverySpriteAndFontLoads) {
    std::ifstream in(assets_dir / "manifest.json");
    std::stringstream text;
    text << in.rdbuf();
    const auto raw = nlohmann::json::parse(text.str());
    const Manifest& manifest = resources->GetManifest();
    // The file is parsed a second time without Manifest, because entries that Manifest dropped
    // would not show in its own count.
    ASSERT_EQ(manifest.Entries().size(), raw.at("resources").size());

    for (const ResourceEntry& entry : manifest.Entries()) {
        if (entry.kind == ResourceKind::Sprite) {
            const SpritePtr sprite = resources->GetSprite(entry.path);
            ASSERT_NE(sprite, nullptr) << entry.path;
            EXPECT_EQ(sprite->Width(), entry.width) << entry.path;
            EXPECT_EQ(sprite->Height(), entry.height) << entry.path;
        } else if (entry.kind == ResourceKind::Font) {
            EXPECT_NE(resources->GetFont(entry.path), nullptr) << entry.path;
        }
    }
}

TEST_F(BakedAssets, EveryPictureDecodesToThePixelsOfTheGeneralConversion) {
    int opaque = 0;
    for (const ResourceEntry& entry : resources->GetManifest().Entries()) {
        if (entry.kind != ResourceKind::Sprite) continue;
        SDL_Surface* loaded = IMG_Load((assets_dir / entry.file).c_str());
        ASSERT_NE(loaded, nullptr) << entry.path;
        // RGB24 pictures have no alpha channel. They are counted so that the last check can tell
        // whether the set held one at all.
        opaque += loaded->format->format == SDL_PIXELFORMAT_RGB24 ? 1 : 0;
        // SDL's conversion makes a new surface, so the loaded one can be freed before the checks
        // that may leave the test.
        SDL_Surface* expected = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(expected, nullptr) << entry.path;
        const SDL_Surface* decoded = resources->GetSprite(entry.path)->Surface();
        ASSERT_NE(decoded, nullptr) << entry.path;
        ASSERT_EQ(decoded->format->format, SDL_PIXELFORMAT_RGBA32) << entry.path;
        bool is_same = decoded->w == expected->w && decoded->h == expected->h;
        // Rows are compared one by one, width * 4 bytes each, since a pitch may include padding
        // that is not pixels. Surfaces of different sizes skip the loop, so no row is read past
        // its end.
        for (int y = 0; is_same && y < expected->h; ++y) {
            is_same = std::memcmp(static_cast<const char*>(decoded->pixels) + y * decoded->pitch,
                                  static_cast<const char*>(expected->pixels) + y * expected->pitch,
                                  static_cast<std::size_t>(expected->w) * 4) == 0;
        }
        EXPECT_TRUE(is_same) << entry.path;
        SDL_FreeSurface(expected);
    }
    EXPECT_GT(opaque, 0) << "no opaque picture: the quick conversion is not checked";
}

TEST_F(BakedAssets, TheFontsAndFrameFoldersTheScreensNameArePresent) {
    for (const char* path :
         {"Fonts/Digital-7MonoA", "Fonts/RussoOne-Regular", "Fonts/ASAP-Bold", "Fonts/Fallback"})
        EXPECT_NE(resources->GetFont(path), nullptr) << path;
    const FontPtr fallback = resources->GetFont("Fonts/Fallback");
    ASSERT_NE(fallback, nullptr);
    for (char32_t c : {U'★', U'✚', U'—', U','})
        EXPECT_TRUE(fallback->HasGlyph(c));
    // Frames that do not decode are left out of the result, so this asks for at least two usable
    // ones in each folder.
    for (const char* folder : {"Images/bonus_frame", "Images/signboard", "Images/daily_coin_light"})
        EXPECT_GT(resources->GetSpritesUnder(folder).size(), 1u) << folder;
}

TEST_F(BakedAssets, EverySoundDecodes) {
    // Declared before audio, so it is destroyed after it.
    MixerLoader mixer;
    Audio audio(*resources, mixer);
    ASSERT_TRUE(audio.Open());
    // Each played once, so that it is read as its first play reads it.
    AudioSource& source = audio.CreateSource();
    for (const ResourceEntry& entry : resources->GetManifest().Entries()) {
        if (entry.kind == ResourceKind::Sound) {
            source.clip = audio.Clip(entry.path);
            ASSERT_NE(source.clip, nullptr) << entry.path;
            source.Play();
            EXPECT_NE(source.clip->Chunk(), nullptr) << entry.path;
        }
    }
    for (const char* name : {"Sounds/backgroundSound", "Sounds/buttonSound", "Sounds/reelSound/00",
                             "Sounds/bonusResultSound"})
        EXPECT_NE(audio.Clip(name), nullptr) << name;
}

}  // namespace
}  // namespace kestrune
