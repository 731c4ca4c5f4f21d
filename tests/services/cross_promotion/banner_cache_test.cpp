/*
 * Checks where downloaded banner pictures are kept, under which names, and that they survive being
 * written and read back. An address is first turned into an entry, a plain file name with a
 * picture format, or refused; writing and reading then take the cache folder and such an entry.
 * The file tests work on real files in a temporary folder and compare colours and sizes after
 * decoding.
 */
#include "services/cross_promotion/banner_cache.hpp"

#include <filesystem>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/resources/picture_encoding.hpp"
#include "services/cross_promotion/banner_answer.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

using testing::TempFolder;

// A picture of one colour.
SpritePtr Solid(int width, int height, Uint8 r, Uint8 g, Uint8 b) {
    // RGBA32 puts the bytes in memory as red, green, blue, alpha on every machine, which is the
    // order CentreOf reads them in.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, r, g, b, 255));
    return Sprite::FromSurface(surface);
}

// The colour at the picture's centre.
SDL_Color CentreOf(const Sprite& picture) {
    const SDL_Surface* s = picture.Surface();
    // Rows are stepped by the pitch, since a surface may pad them, and pixels by four bytes. In a
    // 60 x 40 picture this is row 20 and byte 120 within it.
    const auto* pixel =
        static_cast<const Uint8*>(s->pixels) + (s->h / 2) * s->pitch + (s->w / 2) * 4;
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

TEST(CacheFolder, IsTheUsersCacheFolderOfTheGame) {
    // An absolute XDG_CACHE_HOME wins over the home folder, and the game's own name is added
    // beneath it.
    EXPECT_EQ(ChooseCacheFolder({.xdg_cache_home = "/var/cache/p", .home = "/home/p"}),
              std::filesystem::path("/var/cache/p/kestrune"));
    // A relative XDG_CACHE_HOME does not count.
    EXPECT_EQ(ChooseCacheFolder({.xdg_cache_home = "cache", .home = "/home/p"}),
              std::filesystem::path("/home/p/.cache/kestrune"));
    EXPECT_EQ(ChooseCacheFolder({.xdg_cache_home = "", .home = "/home/p"}),
              std::filesystem::path("/home/p/.cache/kestrune"));
    EXPECT_EQ(ChooseCacheFolder({.xdg_cache_home = "", .home = ""}), std::nullopt);
}

TEST(CacheName, IsTheAddressesLastSegmentWhenThatIsAPlainFileName) {
    const struct {
        const char* url;
        const char* name;
        PictureFormat format;
    } kept[] = {
        {"https://cdn.example.org/p/banner.png", "banner.png", PictureFormat::Png},
        {"https://cdn.example.org/p/Banner.PNG", "Banner.PNG", PictureFormat::Png},
        {"https://cdn.example.org/p/photo.jpg", "photo.jpg", PictureFormat::Jpeg},
        {"https://cdn.example.org/p/photo.jpeg", "photo.jpeg", PictureFormat::Jpeg},
        {"https://cdn.example.org/p/xpng", "xpng", PictureFormat::Png},  // the last three letters
        {"https://cdn.example.org/abc", "abc", PictureFormat::Jpeg},     // three is enough
        {"https://cdn.example.org/%2e%2e%2fbanner.png", "%2e%2e%2fbanner.png", PictureFormat::Png},
        {"https://cdn.example.org/spring_2026-v2~b+c.png", "spring_2026-v2~b+c.png",
         PictureFormat::Png},
    };
    // The format follows the last three letters in either case: "png" means PNG, and the other
    // names here count as JPEG, even "abc". Percent codes are not decoded, so
    // "%2e%2e%2fbanner.png" stays one harmless file name and does not turn into a path.
    for (const auto& c : kept) {
        const auto entry = CacheEntryFor(c.url);
        ASSERT_TRUE(entry) << c.url;
        EXPECT_EQ(entry->name, c.name) << c.url;
        EXPECT_EQ(entry->format, c.format) << c.url;
    }
}

TEST(CacheName, NamesThatCouldLeaveTheFolderOrHideInItAreRefused) {
    // 125 letters and ".png" make 129 characters, one more than the longest name that is accepted.
    const std::string overlong = "https://cdn.example.org/" + std::string(125, 'a') + ".png";
    // The address with a null character is given with its length, because a plain literal would
    // end at that character and leave a one-letter name, which is refused for another reason.
    for (const std::string& url : std::vector<std::string>{
             "https://cdn.example.org/",               // no name
             "https://cdn.example.org/ab",             // shorter than three
             "https://cdn.example.org/p/..",           // the parent folder
             "https://cdn.example.org/p/.",            // the folder itself
             "https://cdn.example.org/.hidden.png",    // hidden
             "https://cdn.example.org/..\\..\\x.png",  // a separator of another system
             "https://cdn.example.org/a.png?size=2",   // a query is not a name
             "https://cdn.example.org/a.png#top",      // nor is a fragment
             "https://cdn.example.org/a:b.png",        // nothing outside letters, digits, ._-~+%
             std::string("https://cdn.example.org/a\0b.png", 27),
             overlong,
         }) {
        EXPECT_FALSE(CacheEntryFor(url)) << url;
    }
    // The other side of the limit: 124 letters and ".png" are 128 characters and still pass.
    EXPECT_TRUE(CacheEntryFor("https://cdn.example.org/" + std::string(124, 'a') + ".png"));
}

TEST(CachedPicture, IsKeptInItsFormatAndReadBack) {
    TempFolder temp;
    // Neither of these two folders exists yet; the first write has to make both.
    const std::filesystem::path folder = temp.Path() / "cache" / "kestrune";
    const SpritePtr picture = Solid(60, 40, 200, 30, 90);

    ASSERT_TRUE(WriteCachedPicture(folder, {"b.png", PictureFormat::Png}, *picture));
    ASSERT_TRUE(WriteCachedPicture(folder, {"b.jpg", PictureFormat::Jpeg}, *picture));

    // The folder is made for the player alone.
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // The mask leaves the permission bits, as st_mode also holds the file's type.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const auto png = testing::ReadBytes(folder / "b.png");
    const auto jpeg = testing::ReadBytes(folder / "b.jpg");
    ASSERT_GE(png.size(), 4u);
    ASSERT_GE(jpeg.size(), 4u);
    // A PNG begins with the byte 0x89 and the letters PNG, a JPEG with FF D8, so these bytes show
    // that the entry's format decided the encoding.
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);

    const SpritePtr from_png = ReadCachedPicture(folder, {"b.png", PictureFormat::Png});
    ASSERT_TRUE(from_png);
    EXPECT_EQ(from_png->Width(), 60);
    EXPECT_EQ(from_png->Height(), 40);
    // PNG loses nothing, so the colour has to come back exactly.
    const SDL_Color exact = CentreOf(*from_png);
    EXPECT_EQ(exact.r, 200);
    EXPECT_EQ(exact.g, 30);
    EXPECT_EQ(exact.b, 90);

    const SpritePtr from_jpeg = ReadCachedPicture(folder, {"b.jpg", PictureFormat::Jpeg});
    ASSERT_TRUE(from_jpeg);
    EXPECT_EQ(from_jpeg->Width(), 60);
    // JPEG is lossy, so the red may be off by up to 8 from 200.
    EXPECT_NEAR(CentreOf(*from_jpeg).r, 200, 8);
}

TEST(CachedPicture, WhatIsNotAKeptPictureReadsAsNone) {
    TempFolder temp;
    const std::filesystem::path folder = temp.Path();
    const SpritePtr picture = Solid(8, 8, 1, 2, 3);
    ASSERT_TRUE(WriteCachedPicture(folder, {"real.png", PictureFormat::Png}, *picture));
    // The start of a PNG signature with nothing behind it that could be decoded.
    testing::WriteBytes(folder / "damaged.png", {0x89, 'P', 'N', 'G', 0, 0});
    testing::WriteBytes(folder / "empty.png", {});
    // The target is a good picture, so it is being a link that makes this one unreadable.
    std::filesystem::create_symlink(folder / "real.png", folder / "link.png");
    std::filesystem::create_directory(folder / "folder.png");
    {
        // Seeking to the limit and writing one byte makes a file of MAX_PICTURE_BYTES + 1 without
        // writing out the rest.
        std::ofstream big(folder / "big.png", std::ios::binary);
        big.seekp(static_cast<std::streamoff>(MAX_PICTURE_BYTES));
        big.put('x');
    }

    for (const char* name :
         {"missing.png", "damaged.png", "empty.png", "link.png", "folder.png", "big.png"}) {
        EXPECT_EQ(ReadCachedPicture(folder, {name, PictureFormat::Png}), nullptr) << name;
    }
    // The intact picture still reads from the same folder, so the refusals above come from the
    // files themselves.
    EXPECT_NE(ReadCachedPicture(folder, {"real.png", PictureFormat::Png}), nullptr);
}

}  // namespace
}  // namespace kestrune
