#include "platform/resources/resources.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/resources/font.hpp"
#include "tests/support/asset_folder.hpp"
#include "tests/support/status_within.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_pictures.hpp"

namespace kestrune {
namespace {

// GoogleTest builds a new fixture for each test, so a test may add files or write the manifest
// again without the others seeing it.
class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.AddSprite("Images/bt_spin", 196, 118, WHITE);
        folder.AddSprite("Images/popup", 90, 60, WHITE, {30, 20, 30, 20});
        folder.AddSprite("Images/bonus_frame/00", 24, 33, BLACK);
        folder.AddSprite("Images/bonus_frame/01", 24, 33, WHITE);
        // The bad frame sits between good ones, so that skipping it can be told from stopping at
        // it: stopping would give two frames, skipping gives three.
        folder.AddBrokenFile("Images/bonus_frame/02", "sprite", "Images/bonus_frame/02.png");
        folder.AddSprite("Images/bonus_frame/03", 24, 33, WHITE);
        folder.AddBrokenFile("Images/broken", "sprite", "Images/broken.png");
        folder.AddFont("Fonts/ASAP-Bold", testing::DEJAVU_SANS);
        folder.AddBrokenFile("Fonts/Broken", "font", "Fonts/Broken.ttf");
        folder.AddSound("Sounds/buttonSound", 0.1);
        // Comes after the Add calls it has to cover; a test that adds more entries calls it again.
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

    // A folder that does not exist must still give a usable object, whose lookups find nothing.
    Resources empty(folder.Dir() / "no such folder");
    EXPECT_EQ(empty.GetSprite("Images/bt_spin"), nullptr);
}

// Files that come after the start (the web page's second part): a sprite and a font found
// missing are found once the resources are told files have come, and each telling counts.
TEST_F(ResourcesTest, FilesThatComeLaterAreFoundOnceTheResourcesAreTold) {
    Resources resources(folder.Dir());
    const std::filesystem::path sprite = folder.Dir() / "Images/bt_spin.png";
    const std::filesystem::path font = folder.Dir() / "Fonts/ASAP-Bold.ttf";
    for (const auto& file : {sprite, font})
        std::filesystem::rename(file, file.string() + ".later");
    EXPECT_EQ(resources.GetSprite("Images/bt_spin"), nullptr);
    EXPECT_EQ(resources.GetFont("Fonts/ASAP-Bold"), nullptr);
    for (const auto& file : {sprite, font})
        std::filesystem::rename(file.string() + ".later", file);
    EXPECT_EQ(resources.GetSprite("Images/bt_spin"), nullptr);  // remembered until told
    const std::uint32_t before = resources.Arrivals();
    resources.ForgetMissing();
    EXPECT_EQ(resources.Arrivals(), before + 1);
    EXPECT_NE(resources.GetSprite("Images/bt_spin"), nullptr);
    EXPECT_NE(resources.GetFont("Fonts/ASAP-Bold"), nullptr);
    EXPECT_EQ(resources.GetSprite("Images/broken"), nullptr);  // a damaged file stays refused
}

// A font still to come with a stand-in beside it ("ASAP-Bold.early.ttf", the web page's subset
// of the fallback font) gives the stand-in until told, then the whole font.
TEST_F(ResourcesTest, AFontStillToComeGivesItsStandInUntilItHasCome) {
    const std::filesystem::path font = folder.Dir() / "Fonts/ASAP-Bold.ttf";
    const std::filesystem::path early = folder.Dir() / "Fonts/ASAP-Bold.early.ttf";
    std::filesystem::rename(font, font.string() + ".later");
    std::filesystem::copy_file(testing::DSEG7, early);
    Resources resources(folder.Dir());
    const FontPtr stand_in = resources.GetFont("Fonts/ASAP-Bold");
    ASSERT_NE(stand_in, nullptr);
    EXPECT_FALSE(stand_in->HasGlyph(U'\u0416'));  // the seven segments: no Cyrillic
    EXPECT_EQ(resources.GetFont("Fonts/ASAP-Bold"), stand_in);

    std::filesystem::rename(font.string() + ".later", font);
    resources.ForgetMissing();
    const FontPtr whole = resources.GetFont("Fonts/ASAP-Bold");
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(whole->HasGlyph(U'\u0416'));
}

// A sprite is sized from its picture's header and decoded when its pixels are first asked for;
// a picture whose compressed pixels are damaged (every chunk whole, so it passes the checks)
// still sizes its element and draws nothing.
TEST_F(ResourcesTest, SpritesDecodeOnFirstUse) {
    std::vector<unsigned char> damaged;
    {
        std::ifstream in(folder.Dir() / "Images/bt_spin.png", std::ios::binary);
        damaged.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string idat = "IDAT";
    const auto at = std::search(damaged.begin(), damaged.end(), idat.begin(), idat.end());
    ASSERT_NE(at, damaged.end());
    for (auto byte = at + 4; byte < at + 12 && byte < damaged.end(); ++byte)
        *byte ^= 0x5A;
    folder.AddSprite("Images/damaged", 196, 118, WHITE);
    folder.WriteManifest();
    testing::WriteBytes(folder.Dir() / "Images/damaged.png", damaged);

    Resources resources(folder.Dir());
    const SpritePtr spin = resources.GetSprite("Images/bt_spin");
    ASSERT_NE(spin, nullptr);
    EXPECT_FALSE(spin->IsDecoded());
    SDL_Surface* pixels = spin->Surface();
    ASSERT_NE(pixels, nullptr);
    EXPECT_TRUE(spin->IsDecoded());
    EXPECT_EQ(pixels->w, 196);
    EXPECT_EQ(pixels->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
    EXPECT_EQ(spin->Surface(), pixels);

    const SpritePtr broken = resources.GetSprite("Images/damaged");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->Width(), 196);
    EXPECT_EQ(broken->Surface(), nullptr);
    EXPECT_EQ(broken->Surface(), nullptr);  // tried once
}

// Two machines' art in two folders, opened one after the other: the machine in use stays
// cached, the other is let go once nobody holds it, and each change of machine also lets go
// of the other sprites nothing holds any more.
TEST_F(ResourcesTest, TheArtNoScreenUsesIsLetGoWhenTheMachineChanges) {
    ASSERT_EQ(Resources::WARM_FOLDERS, 1u);
    for (const char* path : {"Images/theme_a/bg", "Images/theme_b/bg", "Images/theme_a_card"})
        folder.AddSprite(path, 4, 4, WHITE);
    folder.WriteManifest();
    Resources resources(folder.Dir());
    auto cached = [&](const char* path) {
        // Whether the cache still holds it once the caller lets go of it.
        std::weak_ptr<const Sprite> seen = resources.GetSprite(path);
        return !seen.expired();
    };
    resources.UseFolder("Images/theme_a/");
    EXPECT_TRUE(cached("Images/theme_a/bg"));
    EXPECT_TRUE(cached("Images/bt_spin")) << "kept until the screen changes";

    SpritePtr still_shown = resources.GetSprite("Images/theme_a/bg");
    const SpritePtr card = resources.GetSprite("Images/theme_a_card");  // a name that begins alike
    const std::weak_ptr<const Sprite> unused = resources.GetSprite("Images/bt_spin");
    resources.UseFolder("Images/theme_b");
    EXPECT_TRUE(cached("Images/theme_b/bg"));
    EXPECT_TRUE(unused.expired()) << "nothing held it";
    EXPECT_EQ(resources.GetSprite("Images/theme_a_card"), card) << "in use: kept";
    EXPECT_EQ(resources.GetSprite("Images/theme_a/bg"), still_shown) << "held: the same one";
    const std::weak_ptr<const Sprite> left = still_shown;
    still_shown.reset();
    EXPECT_TRUE(left.expired()) << "let go with its last holder";
    SpritePtr again = resources.GetSprite("Images/theme_a/bg");
    ASSERT_NE(again, nullptr) << "read again from its file";
    EXPECT_EQ(again->Width(), 4);

    // Opened again: held by the cache once more, while the other goes cold.
    resources.UseFolder("Images/theme_a");
    const std::weak_ptr<const Sprite> warm = again;
    again.reset();
    EXPECT_FALSE(warm.expired());
    EXPECT_FALSE(cached("Images/theme_b/bg"));
}

TEST_F(ResourcesTest, APictureFileLargerThanAnySpriteIsRefusedBeforeDecoding) {
    // The manifest names small pictures; the files on disk are wider than a sprite may be
    // (one pixel over the limit), or exactly at it.
    folder.AddSprite("Images/too_wide", 4, 1, WHITE);
    folder.AddSprite("Images/widest", 4, 1, WHITE);
    // The manifest is written while both pictures are still 4 by 1. The loop then replaces the
    // files, so only the files themselves hold the real width.
    folder.WriteManifest();
    // MAX_SPRITE_SIDE itself must load and one pixel more must not, which pins the limit as
    // inclusive.
    for (const auto& [file, width] : {std::pair{"Images/too_wide.png", MAX_SPRITE_SIDE + 1},
                                      std::pair{"Images/widest.png", MAX_SPRITE_SIDE}}) {
        SDL_Surface* strip =
            SDL_CreateRGBSurfaceWithFormat(0, width, 1, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(strip, nullptr);
        // A save that failed unnoticed could leave the small picture in place, and the test would
        // then measure the wrong file.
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
    // Fatal, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0]->Path(), "Images/bonus_frame/00");
    EXPECT_EQ(frames[1]->Path(), "Images/bonus_frame/01");
    // The list closes up over the skipped frame, so an index is not the number in the frame's
    // name: index 2 holds frame 03.
    EXPECT_EQ(frames[2]->Path(), "Images/bonus_frame/03");
}

TEST_F(ResourcesTest, FontsOpenAtEveryPixelSizeAndSoundsGiveTheirFile) {
    Resources resources(folder.Dir());
    const FontPtr font = resources.GetFont("Fonts/ASAP-Bold");
    ASSERT_NE(font, nullptr);
    // One open font set to each size in turn: going back to a size gives its metrics again.
    ASSERT_NE(font->AtSize(12), nullptr);
    const int small = TTF_FontHeight(font->AtSize(12));
    ASSERT_NE(font->AtSize(48), nullptr);
    const int large = TTF_FontHeight(font->AtSize(48));
    EXPECT_LT(small, large);
    EXPECT_EQ(TTF_FontHeight(font->AtSize(12)), small);
    EXPECT_NE(font->AtSize(0), nullptr);  // clamped, never a crash
    EXPECT_TRUE(font->HasGlyph(U'A'));

    EXPECT_EQ(resources.SoundFile("Sounds/buttonSound"), folder.Dir() / "Sounds/buttonSound.wav");
}

TEST_F(ResourcesTest, AFontOutlivesItsCacheAndTheFontLibraryClosesAfterTheLastOne) {
    // SDL_ttf counts its initialisations and TTF_WasInit returns that count. Comparing with the
    // count at the start, not with zero, keeps the test right when something else in the process
    // holds the library open.
    const int before = TTF_WasInit();
    FontPtr kept;
    // Each pass destroys its cache while kept still holds the font, and the next pass lets go of
    // the font before. An unmatched open would add up over the three passes.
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
    // The last font has to go before the count is read, since a living font keeps the library
    // open.
    kept.reset();
    // Reloading the resources, or a font that did not open, leaves the library no more open.
    EXPECT_EQ(TTF_WasInit(), before);
}

// A font file read from its pages: one that is missing, empty, cut short or a folder gives
// no font (and leaves the library no more open); a whole one keeps setting text after the
// file is gone, since its pages stay with the font.
TEST(FontFile, OnlyAWholeFontFileOpensAndItOutlivesItsName) {
    const int before = TTF_WasInit();
    testing::TempFolder dir;
    std::ifstream whole(testing::DEJAVU_SANS, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(whole)), {});
    ASSERT_GT(bytes.size(), 4096u);
    std::filesystem::create_directories(dir.Path() / "folder.ttf");
    std::ofstream(dir.Path() / "empty.ttf");
    std::ofstream(dir.Path() / "short.ttf", std::ios::binary) << bytes.substr(0, 1000);
    for (const char* name : {"missing.ttf", "empty.ttf", "short.ttf", "folder.ttf"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Font::FromFile(dir.Path() / name, name), nullptr);
    }
    std::ofstream(dir.Path() / "whole.ttf", std::ios::binary) << bytes;
    std::shared_ptr<Font> font = Font::FromFile(dir.Path() / "whole.ttf", "whole");
    ASSERT_NE(font, nullptr);
    std::filesystem::remove(dir.Path() / "whole.ttf");
    int width = 0;
    int height = 0;
    EXPECT_EQ(TTF_SizeUTF8(font->AtSize(40), "WIN", &width, &height), 0);
    EXPECT_GT(width, 0);
    EXPECT_TRUE(font->HasGlyph(U'W'));
    font.reset();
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
    // A PNG begins with an 8-byte signature, then the 4-byte length and 4-byte type of its header
    // chunk, so the width is the big-endian number in bytes 16 to 19. Here that is 1 * 65536 + 134
    // * 256 + 160 = 100,000.
    huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xA0;  // 100,000 wide
    EXPECT_EQ(Sprite::Decode(huge.data(), huge.size()), nullptr);
    const std::string junk = "GIF89a and then nothing useful";
    EXPECT_EQ(Sprite::Decode(junk.data(), junk.size()), nullptr);
    // Thirty bytes hold the signature, the chunk's length and type and its 13 bytes of header, 29
    // in all, and one byte of the checksum. The size can be read, but there are no pixels.
    EXPECT_EQ(Sprite::Decode(png.data(), 30), nullptr);  // cut short
    EXPECT_EQ(Sprite::Decode(nullptr, 0), nullptr);
}

// Long enough for any of these pictures many times over; a decoder that reads past the end of
// a cut-off chunk never returns.
constexpr std::chrono::seconds HANG = std::chrono::seconds(20);

// Encodes a picture of one flat colour into memory. The buffer is 65,536 bytes and a stream over
// fixed memory cannot grow, so the picture asked for must fit in that once compressed.
std::vector<unsigned char> SavedJpeg(int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 40, 90, 255));
    std::vector<unsigned char> bytes(1 << 16);
    SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    IMG_SaveJPG_RW(surface, out, /*freedst=*/0, 90);
    // The write position is the number of bytes used. It has to be read before SDL_RWclose frees
    // the stream, which is why the save was told not to close it.
    bytes.resize(static_cast<std::size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    return bytes;
}

// A download cut off anywhere gives no picture, at once. A PNG cut inside a chunk is refused
// (its pixels are not all there); a JPEG cut short decodes as far as it goes or is refused.
TEST(PictureDecoding, APictureCutOffAnywhereIsRefusedOrDecodedPromptly) {
    const auto whole = testing::TestPicture("with_text_chunk.png");
    const auto cut = testing::TestPicture("text_chunk_cut_short.png");
    ASSERT_EQ(cut.size(), 91u);
    ASSERT_GT(whole.size(), cut.size());
    // The whole pictures must decode first; if everything were refused, the checks on cut-off ones
    // would pass and prove nothing.
    const SpritePtr picture = Sprite::Decode(whole.data(), whole.size());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 2);
    const auto jpeg = SavedJpeg(24, 16);
    ASSERT_NE(Sprite::Decode(jpeg.data(), jpeg.size()), nullptr);

    // Exit status: 0 all as expected, 1 a cut-off PNG was taken.
    const auto status = testing::StatusWithin(HANG, [&] {
        if (Sprite::Decode(cut.data(), cut.size()) != nullptr) return 1;
        // Runs from an empty download to one that lacks only its last byte.
        for (std::size_t size = 0; size < whole.size(); ++size) {
            if (Sprite::Decode(whole.data(), size) != nullptr) return 1;
        }
        // The result is dropped because either outcome is allowed for a JPEG; what counts is that
        // each call returns.
        for (std::size_t size = 0; size < jpeg.size(); ++size)
            Sprite::Decode(jpeg.data(), size);
        return 0;
    });
    EXPECT_EQ(status, 0) << "nothing: still decoding when given up";
}

// The web's set is WebP: lossless, lossy, and lossy with an alpha channel (the extended form)
// each give their size from the header and decode to it; cut short anywhere, each is refused
// before the decoder sees it.
TEST(PictureDecoding, WebpPicturesOfEachKindDecodeAndCutOffOnesAreRefused) {
    for (const char* name : {"lossless_5x3.webp", "lossy_5x3.webp", "lossy_alpha_5x3.webp"}) {
        SCOPED_TRACE(name);
        const auto whole = testing::TestPicture(name);
        ASSERT_GT(whole.size(), 30u);
        const auto claimed = Sprite::HeaderSize(whole.data(), whole.size());
        ASSERT_TRUE(claimed.has_value());
        EXPECT_EQ(claimed->width, 5u);
        EXPECT_EQ(claimed->height, 3u);
        const SpritePtr picture = Sprite::Decode(whole.data(), whole.size());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Width(), 5);
        EXPECT_EQ(picture->Height(), 3);
        for (std::size_t size = 0; size < whole.size(); ++size)
            EXPECT_EQ(Sprite::Decode(whole.data(), size), nullptr) << "cut at " << size;
    }
}

TEST(PictureDecoding, AnAssetFolderOfCutOffPicturesLoadsPromptlyWithoutThem) {
    testing::AssetFolder folder;
    folder.AddSprite("Images/frame/00", 2, 2, WHITE);
    folder.AddSprite("Images/frame/01", 2, 2, WHITE);
    folder.AddSprite("Images/frame/02", 2, 2, WHITE);
    folder.WriteManifest();
    // Overwriting after the manifest is written leaves the entries in place over new contents: 00
    // is now cut short, 01 is untouched and 02 is a whole picture with a text chunk. Only 00 may
    // be missing from the result.
    testing::WriteBytes(folder.Dir() / "Images/frame/00.png",
                        testing::TestPicture("text_chunk_cut_short.png"));
    testing::WriteBytes(folder.Dir() / "Images/frame/02.png",
                        testing::TestPicture("with_text_chunk.png"));
    const auto status = testing::StatusWithin(HANG, [&] {
        // Built inside the timed call, so that the limit covers the loading whether it happens
        // here or at the lookup.
        Resources resources(folder.Dir());
        const auto frames = resources.GetSpritesUnder("Images/frame");
        const bool is_right = frames.size() == 2 && frames[0]->Path() == "Images/frame/01" &&
                              frames[1]->Path() == "Images/frame/02";
        return is_right ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << "nothing: still loading when given up";
}

TEST(FindAssetsDir, FlagThenEnvironmentThenBesideTheProgram) {
    const char* saved = std::getenv("KESTRUNE_ASSETS_DIR");
    // The text is copied because changing the variable may invalidate the pointer from getenv.
    // After this, saved only tells whether the variable was set at all.
    const std::string restore = saved ? saved : "";
    setenv("KESTRUNE_ASSETS_DIR", "/from/env", 1);
    EXPECT_EQ(FindAssetsDir("/from/flag", "/opt/bin"), "/from/flag");
    EXPECT_EQ(FindAssetsDir("", "/opt/bin"), "/from/env");
    unsetenv("KESTRUNE_ASSETS_DIR");
    // Paths compare part by part without resolving "..", so the expected path has to keep it.
    EXPECT_EQ(FindAssetsDir("", "/opt/bin"), std::filesystem::path("/opt/bin/../assets"));
    if (saved) setenv("KESTRUNE_ASSETS_DIR", restore.c_str(), 1);
}

// An installed game keeps its set in <prefix>/share/kestrune; a build tree beside bin/ wins.
TEST(FindAssetsDir, InstalledSetUnderShareOfThePrefix) {
    const char* saved = std::getenv("KESTRUNE_ASSETS_DIR");
    const std::string restore = saved ? saved : "";
    unsetenv("KESTRUNE_ASSETS_DIR");
    // The process id keeps test programs running at the same time out of each other's folders.
    const std::filesystem::path prefix =
        std::filesystem::temp_directory_path() / ("kestrune-prefix-" + std::to_string(getpid()));
    const std::filesystem::path bin = prefix / "bin";
    std::filesystem::create_directories(bin);
    auto add_manifest = [](const std::filesystem::path& dir) {
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "manifest.json") << "{\"version\": 1, \"resources\": []}\n";
    };

    // The prefix is built up in three steps: the installed set alone, then an assets folder with
    // no manifest, then one with a manifest. The answer may change only at the last step.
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
