// The baked set against its manifest and against the source list it was baked from.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <set>

#include "assets/catalog/resource_list.hpp"
#include "assets/catalog/theme_art.hpp"
#include "tests/assets/baked_files.hpp"

namespace kestrune::bake::testing {
namespace {

namespace fs = std::filesystem;

// Puts each fault on its own indented line under the failed expectation.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

// Checks the manifest entry by entry against the files on disk. Faults are gathered in a list and
// reported at the end, so one bad entry does not hide the others.
TEST(BakedManifest, EveryEntryIsAFileOfItsKindAndSize) {
    nlohmann::json manifest = Manifest();
    ASSERT_EQ(manifest.at("version"), 1);
    const nlohmann::json& resources = manifest.at("resources");
    ASSERT_FALSE(resources.empty());
    std::set<std::string> paths;
    std::vector<std::string> faults;
    for (const nlohmann::json& entry : resources) {
        std::string path = entry.at("path").get<std::string>();
        std::string kind = entry.at("kind").get<std::string>();
        std::string file = entry.at("file").get<std::string>();
        // Paths are the keys by which the tests below look entries up, so a second entry would
        // replace the first in their maps.
        if (!paths.insert(path).second) faults.push_back(path + ": listed twice");
        if (fs::path(path).has_extension())
            faults.push_back(path + ": a path carries no extension");
        if (fs::path(file).is_absolute() || file.find("..") != std::string::npos)
            faults.push_back(path + ": file must stay inside the assets folder");
        fs::path on_disk = AssetsDir() / file;
        if (!fs::is_regular_file(on_disk)) {
            faults.push_back(path + ": no file " + file);
            // The checks below open the file, so without one there is nothing more to say about
            // this entry.
            continue;
        }
        if (kind == "sprite") {
            int w = entry.at("size")[0];
            int h = entry.at("size")[1];
            std::optional<PngSize> png = ReadPngSize(on_disk);
            // The size is read from the PNG itself, so a picture baked again at another size fails
            // until the manifest agrees.
            if (!png || static_cast<int>(png->width) != w || static_cast<int>(png->height) != h)
                faults.push_back(path + ": PNG size differs from the manifest");
            const nlohmann::json& border = entry.at("border");
            // Border entries 0 and 2 share the width, 1 and 3 the height. On a sprite 20 wide, 12
            // and 8 just fit, while 12 and 9 do not.
            if (border.size() != 4 || border[0].get<int>() + border[2].get<int>() > w ||
                border[1].get<int>() + border[3].get<int>() > h)
                faults.push_back(path + ": border does not fit the sprite");
        } else if (kind == "sound") {
            std::optional<Wav> wav = ReadWav(on_disk);
            if (!wav || wav->format != 1 || wav->channels != 2 || wav->rate != 44100 ||
                wav->bits != 16) {
                faults.push_back(path + ": not 16-bit 44.1 kHz stereo PCM");
                // The length below is worked out for two channels at 44100, so it would mean
                // nothing for another format.
                continue;
            }
            // The samples of both channels are counted together: 176400 samples are 88200 per
            // channel, or 2 seconds. The tolerance of 0.002 seconds is about 88 samples per
            // channel and leaves room for a rounded figure in the manifest.
            double seconds = static_cast<double>(wav->samples.size()) / 2 / 44100;
            if (std::abs(seconds - entry.at("seconds").get<double>()) > 0.002)
                faults.push_back(path + ": length differs from the manifest");
        } else if (kind == "font") {
            std::vector<uint8_t> head = ReadBytes(on_disk);
            // A TrueType file begins with the bytes 0, 1, 0, 0, and an OpenType file with CFF
            // outlines begins with "OTTO".
            bool truetype =
                head.size() > 4 && head[0] == 0 && head[1] == 1 && head[2] == 0 && head[3] == 0;
            bool opentype =
                head.size() > 4 && std::string(head.begin(), head.begin() + 4) == "OTTO";
            if (!truetype && !opentype)
                faults.push_back(path + ": not a TrueType or OpenType font");
        } else {
            faults.push_back(path + ": unknown kind " + kind);
        }
    }
    EXPECT_TRUE(faults.empty()) << Join(faults);
}

TEST(BakedManifest, HoldsEveryResourceOfTheSourceListWithItsSize) {
    fs::path sources = fs::path(KESTRUNE_SOURCE_DIR) / "assets";
    std::vector<ThemeArt> themes = LoadThemeArt(sources / "themes.json");
    // The list is expanded with the themes first, so what is looked up are the final resource
    // paths.
    std::vector<Resource> wanted =
        ExpandResources(ReadResourceList(sources / "resources.txt"), themes);
    // Entries are copied into a map by path, so that a wanted resource is found without regard to
    // the manifest's order.
    std::map<std::string, nlohmann::json> baked;
    const nlohmann::json manifest = Manifest();
    for (const nlohmann::json& entry : manifest.at("resources"))
        baked[entry.at("path").get<std::string>()] = entry;
    std::vector<std::string> faults;
    for (const Resource& r : wanted) {
        auto it = baked.find(r.path);
        if (it == baked.end()) {
            faults.push_back(r.path + ": not baked");
        } else if (r.kind == ResourceKind::Sprite &&
                   (it->second.at("size") != nlohmann::json{r.width, r.height} ||
                    it->second.at("border") !=
                        nlohmann::json{r.border[0], r.border[1], r.border[2], r.border[3]})) {
            faults.push_back(r.path + ": size or border differs from the list");
        }
    }
    EXPECT_TRUE(faults.empty()) << Join(faults);
}

TEST(BakedManifest, FrameFoldersCountFromZeroInManifestOrder) {
    std::map<std::string, std::vector<std::string>> folders;
    const nlohmann::json manifest = Manifest();
    for (const nlohmann::json& entry : manifest.at("resources")) {
        std::string path = entry.at("path").get<std::string>();
        if (entry.at("kind") != "sprite") continue;
        // "Images/bonus_frame/07" splits into the folder "Images/bonus_frame" and the frame "07".
        // A last part that is not exactly two digits is no frame and is left out.
        size_t slash = path.rfind('/');
        std::string frame = path.substr(slash + 1);
        // The cast is needed because isdigit is undefined for a negative char.
        if (frame.size() == 2 && std::isdigit(static_cast<unsigned char>(frame[0])) &&
            std::isdigit(static_cast<unsigned char>(frame[1])))
            folders[path.substr(0, slash)].push_back(frame);
    }
    for (const char* folder :
         {"Images/bonus_frame", "Images/signboard", "Images/daily_coin_light"}) {
        // A folder the manifest lacks comes back as an empty list, which the next line turns into
        // a failure.
        const std::vector<std::string>& frames = folders[folder];
        ASSERT_GE(frames.size(), 2u) << folder << " needs frames to animate";
        for (size_t k = 0; k < frames.size(); ++k) {
            // Numbers below 10 get a leading zero. With 00, 02 in the manifest, position 1 expects
            // "01" and fails, so both gaps and a wrong order are caught.
            std::string expected = (k < 10 ? "0" : "") + std::to_string(k);
            EXPECT_EQ(frames[k], expected) << folder;
        }
    }
}

// The texts the screens set in each font must have glyphs in it.
TEST(BakedFonts, CarryTheGlyphsTheScreensUse) {
    // One font and the characters it must be able to draw. The text is UTF-32, so each element is
    // one whole code point and can be passed to FreeType as it is.
    struct Case {
        const char* path;
        std::u32string glyphs;
    };
    const Case CASES[] = {
        {"Fonts/Digital-7MonoA", U"0123456789BONUS"},
        {"Fonts/ASAP-Bold",
         U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789$%+,.:/!?'"},
        {"Fonts/RussoOne-Regular",
         U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-:.!?'"},
        {"Fonts/Fallback", U"\u2605\u271a\u2014,"},
    };
    // Maps a font's resource path to its file, since the path carries no extension and cannot be
    // opened directly.
    std::map<std::string, std::string> files;
    const nlohmann::json manifest = Manifest();
    for (const nlohmann::json& entry : manifest.at("resources"))
        if (entry.at("kind") == "font")
            files[entry.at("path").get<std::string>()] = entry.at("file").get<std::string>();
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const Case& c : CASES) {
        ASSERT_TRUE(files.contains(c.path)) << c.path;
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Face(library, (AssetsDir() / files[c.path]).c_str(), 0, &face), 0)
            << c.path;
        // FreeType gives index 0 for a character the font has no glyph for. EXPECT lets the loop
        // go on, so all missing characters are named in one run.
        for (char32_t glyph : c.glyphs)
            EXPECT_NE(FT_Get_Char_Index(face, glyph), 0u)
                << c.path << " lacks U+" << std::hex << uint32_t(glyph);
        // A face belongs to the library, so it is released before the library is.
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

TEST(BakedFonts, ComeWithTheirLicences) {
    // The licence texts are looked for in the baked folder itself, so they have to travel with the
    // fonts.
    fs::path licences = AssetsDir() / "Fonts" / "LICENSES";
    for (const char* package : {"fonts-dseg", "fonts-open-sans", "fonts-dejavu-core"})
        EXPECT_TRUE(fs::is_regular_file(licences / (std::string(package) + ".txt"))) << package;
}

}  // namespace
}  // namespace kestrune::bake::testing
