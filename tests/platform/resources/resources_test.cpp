#include "platform/resources/resources.hpp"

#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/asset_folder.hpp"

namespace kestrune {
namespace {

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.AddSprite("Images/bt_spin", 196, 118, WHITE);
        folder.AddSprite("Images/popup", 90, 60, WHITE, {30, 20, 30, 20});
        folder.AddSprite("Images/bonus_frame/00", 24, 33, BLACK);
        folder.AddSprite("Images/bonus_frame/01", 24, 33, WHITE);
        folder.AddBrokenFile("Images/bonus_frame/02", "sprite", "Images/bonus_frame/02.png");
        folder.AddSprite("Images/bonus_frame/03", 24, 33, WHITE);
        folder.AddBrokenFile("Images/broken", "sprite", "Images/broken.png");
        folder.AddFont("Fonts/ASAP-Bold", testing::DEJAVU_SANS);
        folder.AddBrokenFile("Fonts/Broken", "font", "Fonts/Broken.ttf");
        folder.AddSound("Sounds/buttonSound", 0.1);
        folder.WriteManifest();
    }
    testing::AssetFolder folder;
};

TEST_F(ResourcesTest, SpritesHaveTheirNativeSizeAndBorderAndAreCached) {
    Resources resources(folder.Dir());
    const SpritePtr spin = resources.GetSprite("Images/bt_spin");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->Width(), 196);
    EXPECT_EQ(spin->Height(), 118);
    EXPECT_EQ(spin->Path(), "Images/bt_spin");
    EXPECT_EQ(resources.GetSprite("Images/bt_spin"), spin);  // the same object, read once

    const SpritePtr popup = resources.GetSprite("Images/popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Border(), (std::array<int, 4>{30, 20, 30, 20}));
}

TEST_F(ResourcesTest, MissingOrUndecodableResourcesGiveNothing) {
    Resources resources(folder.Dir());
    EXPECT_EQ(resources.GetSprite("Images/no_such_sprite"), nullptr);
    EXPECT_EQ(resources.GetSprite("Images/broken"), nullptr);
    EXPECT_EQ(resources.GetSprite("Images/broken"), nullptr);  // a failure is remembered, not fatal
    EXPECT_EQ(resources.GetSprite("Fonts/ASAP-Bold"), nullptr);  // a font is no sprite
    EXPECT_EQ(resources.GetFont("Fonts/Nothing"), nullptr);
    EXPECT_EQ(resources.GetFont("Fonts/Broken"), nullptr);
    EXPECT_FALSE(resources.SoundFile("Sounds/nothing"));

    Resources empty(folder.Dir() / "no such folder");
    EXPECT_EQ(empty.GetSprite("Images/bt_spin"), nullptr);
}

TEST_F(ResourcesTest, APictureFileLargerThanAnySpriteIsRefusedBeforeDecoding) {
    // The manifest names small pictures; the files on disk are wider than a sprite may be
    // (one pixel over the limit), or exactly at it.
    folder.AddSprite("Images/too_wide", 4, 1, WHITE);
    folder.AddSprite("Images/widest", 4, 1, WHITE);
    folder.WriteManifest();
    for (const auto& [file, width] : {std::pair{"Images/too_wide.png", MAX_SPRITE_SIDE + 1},
                                      std::pair{"Images/widest.png", MAX_SPRITE_SIDE}}) {
        SDL_Surface* strip =
            SDL_CreateRGBSurfaceWithFormat(0, width, 1, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(strip, nullptr);
        ASSERT_EQ(IMG_SavePNG(strip, (folder.Dir() / file).c_str()), 0);
        SDL_FreeSurface(strip);
    }
    Resources resources(folder.Dir());
    EXPECT_EQ(resources.GetSprite("Images/too_wide"), nullptr);
    const SpritePtr widest = resources.GetSprite("Images/widest");
    ASSERT_NE(widest, nullptr);
    EXPECT_EQ(widest->Width(), MAX_SPRITE_SIDE);
}

TEST_F(ResourcesTest, FramesUnderAFolderSkipThoseThatDoNotDecode) {
    Resources resources(folder.Dir());
    const std::vector<SpritePtr> frames = resources.GetSpritesUnder("Images/bonus_frame");
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0]->Path(), "Images/bonus_frame/00");
    EXPECT_EQ(frames[1]->Path(), "Images/bonus_frame/01");
    EXPECT_EQ(frames[2]->Path(), "Images/bonus_frame/03");
}

TEST_F(ResourcesTest, FontsOpenAtEveryPixelSizeAndSoundsGiveTheirFile) {
    Resources resources(folder.Dir());
    const FontPtr font = resources.GetFont("Fonts/ASAP-Bold");
    ASSERT_NE(font, nullptr);
    TTF_Font* small = font->AtSize(12);
    TTF_Font* large = font->AtSize(48);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_LT(TTF_FontHeight(small), TTF_FontHeight(large));
    EXPECT_EQ(font->AtSize(12), small);
    EXPECT_NE(font->AtSize(0), nullptr);  // clamped, never a crash
    EXPECT_TRUE(font->HasGlyph(U'A'));

    EXPECT_EQ(resources.SoundFile("Sounds/buttonSound"), folder.Dir() / "Sounds/buttonSound.wav");
}

TEST_F(ResourcesTest, AFontOutlivesItsCacheAndTheFontLibraryClosesAfterTheLastOne) {
    const int before = TTF_WasInit();
    FontPtr kept;
    for (int reload = 0; reload < 3; ++reload) {
        Resources resources(folder.Dir());
        kept = resources.GetFont("Fonts/ASAP-Bold");
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(resources.GetFont("Fonts/Broken"), nullptr);
    }
    // The cache is gone; the label's font still sets text.
    int width = 0;
    int height = 0;
    EXPECT_EQ(TTF_SizeUTF8(kept->AtSize(20), "WIN", &width, &height), 0);
    EXPECT_GT(width, 0);
    kept.reset();
    // Reloading the resources, or a font that did not open, leaves the library no more open.
    EXPECT_EQ(TTF_WasInit(), before);
}

TEST_F(ResourcesTest, PicturesInMemoryDecodeOnlyAsPngOrJpegOfASaneSize) {
    std::ifstream in(folder.Dir() / "Images/bt_spin.png", std::ios::binary);
    std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)), {});
    const SpritePtr banner = Sprite::Decode(png.data(), png.size());
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->Width(), 196);
    EXPECT_EQ(banner->Path(), "");

    std::vector<unsigned char> huge = png;
    huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xA0;  // 100,000 wide
    EXPECT_EQ(Sprite::Decode(huge.data(), huge.size()), nullptr);
    const std::string junk = "GIF89a and then nothing useful";
    EXPECT_EQ(Sprite::Decode(junk.data(), junk.size()), nullptr);
    EXPECT_EQ(Sprite::Decode(png.data(), 30), nullptr);  // cut short
    EXPECT_EQ(Sprite::Decode(nullptr, 0), nullptr);
}

TEST(FindAssetsDir, FlagThenEnvironmentThenBesideTheProgram) {
    const char* saved = std::getenv("KESTRUNE_ASSETS_DIR");
    const std::string restore = saved ? saved : "";
    setenv("KESTRUNE_ASSETS_DIR", "/from/env", 1);
    EXPECT_EQ(FindAssetsDir("/from/flag", "/opt/bin"), "/from/flag");
    EXPECT_EQ(FindAssetsDir("", "/opt/bin"), "/from/env");
    unsetenv("KESTRUNE_ASSETS_DIR");
    EXPECT_EQ(FindAssetsDir("", "/opt/bin"), std::filesystem::path("/opt/bin/../assets"));
    if (saved) setenv("KESTRUNE_ASSETS_DIR", restore.c_str(), 1);
}

// An installed game keeps its set in <prefix>/share/kestrune; a build tree beside bin/ wins.
TEST(FindAssetsDir, InstalledSetUnderShareOfThePrefix) {
    const char* saved = std::getenv("KESTRUNE_ASSETS_DIR");
    const std::string restore = saved ? saved : "";
    unsetenv("KESTRUNE_ASSETS_DIR");
    const std::filesystem::path prefix =
        std::filesystem::temp_directory_path() / ("kestrune-prefix-" + std::to_string(getpid()));
    const std::filesystem::path bin = prefix / "bin";
    std::filesystem::create_directories(bin);
    auto add_manifest = [](const std::filesystem::path& dir) {
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "manifest.json") << "{\"version\": 1, \"resources\": []}\n";
    };

    add_manifest(prefix / "share" / "kestrune");
    EXPECT_EQ(FindAssetsDir("", bin), bin / ".." / "share" / "kestrune");
    // A folder without a manifest is no asset set.
    std::filesystem::create_directories(prefix / "assets");
    EXPECT_EQ(FindAssetsDir("", bin), bin / ".." / "share" / "kestrune");
    add_manifest(prefix / "assets");
    EXPECT_EQ(FindAssetsDir("", bin), bin / ".." / "assets");

    std::filesystem::remove_all(prefix);
    if (saved) setenv("KESTRUNE_ASSETS_DIR", restore.c_str(), 1);
}

}  // namespace
}  // namespace kestrune
