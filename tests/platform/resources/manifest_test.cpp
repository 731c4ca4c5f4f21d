/*
 * Feeds manifest text, good and damaged, to the parser and looks at which entries survive. Damage
 * is handled at two levels: a bad entry is dropped while its neighbours stay, whereas text that is
 * not a usable manifest as a whole gives an empty result. Neither case is reported by an
 * exception, so the tests judge by the number of entries and by what Find and SpritesUnder return.
 * The last test goes through LoadManifest, which takes a folder and reads manifest.json in it.
 */
#include "platform/resources/manifest.hpp"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/asset_folder.hpp"

namespace kestrune {
namespace {

// "Images/bonus_frame_x" is there to share its beginning with the frame folder without lying in
// it. Some sprites leave out the border, which is optional, unlike the size.
constexpr const char* GOOD = R"({"version": 1, "resources": [
  {"path": "Images/bt_spin", "kind": "sprite", "file": "Images/bt_spin.png", "size": [196, 118], "border": [0, 0, 0, 0]},
  {"path": "Images/popup", "kind": "sprite", "file": "Images/popup.png", "size": [100, 80], "border": [30, 20, 30, 20]},
  {"path": "Images/bonus_frame/00", "kind": "sprite", "file": "Images/bonus_frame/00.png", "size": [240, 330]},
  {"path": "Images/bonus_frame/01", "kind": "sprite", "file": "Images/bonus_frame/01.png", "size": [240, 330]},
  {"path": "Images/bonus_frame_x", "kind": "sprite", "file": "Images/bonus_frame_x.png", "size": [2, 2]},
  {"path": "Fonts/ASAP-Bold", "kind": "font", "file": "Fonts/ASAP-Bold.ttf"},
  {"path": "Sounds/buttonSound", "kind": "sound", "file": "Sounds/buttonSound.wav", "seconds": 0.12}
]})";

TEST(Manifest, ReadsEveryKindOfEntry) {
    const Manifest manifest = ParseManifest(GOOD);
    ASSERT_EQ(manifest.Entries().size(), 7u);

    const ResourceEntry* popup = manifest.Find("Images/popup", ResourceKind::Sprite);
    // Find gives null when nothing matches, so this has to stop the test before popup is read.
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->file, "Images/popup.png");
    EXPECT_EQ(popup->width, 100);
    EXPECT_EQ(popup->height, 80);
    EXPECT_EQ(popup->border, (std::array<int, 4>{30, 20, 30, 20}));

    const ResourceEntry* sound = manifest.Find("Sounds/buttonSound", ResourceKind::Sound);
    ASSERT_NE(sound, nullptr);
    EXPECT_DOUBLE_EQ(sound->seconds, 0.12);
    EXPECT_NE(manifest.Find("Fonts/ASAP-Bold", ResourceKind::Font), nullptr);
    // A path is looked up with its kind: a font is no sprite.
    EXPECT_EQ(manifest.Find("Fonts/ASAP-Bold", ResourceKind::Sprite), nullptr);
}

TEST(Manifest, FramesUnderAFolderComeInManifestOrderWithoutLookAlikes) {
    const Manifest manifest = ParseManifest(GOOD);
    // Matching has to respect the slash: comparing only the leading characters would also take in
    // "Images/bonus_frame_x" and give three.
    const auto frames = manifest.SpritesUnder("Images/bonus_frame");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->path, "Images/bonus_frame/00");
    EXPECT_EQ(frames[1]->path, "Images/bonus_frame/01");
    // A trailing slash on the folder makes no difference, and an empty folder name matches nothing
    // rather than everything.
    EXPECT_EQ(manifest.SpritesUnder("Images/bonus_frame/").size(), 2u);
    EXPECT_TRUE(manifest.SpritesUnder("Images/nothing").empty());
    EXPECT_TRUE(manifest.SpritesUnder("").empty());
}

TEST(Manifest, SkipsDamagedEntriesAndKeepsTheRest) {
    // Each entry is wrong in one way; the good one after them must survive.
    const char* damaged[] = {
        R"(17)",
        R"({"kind": "sprite", "file": "a.png", "size": [1, 1]})",
        R"({"path": 5, "kind": "sprite", "file": "a.png", "size": [1, 1]})",
        R"({"path": "Images/a", "kind": "picture", "file": "a.png", "size": [1, 1]})",
        R"({"path": "Images/a", "kind": "sprite", "size": [1, 1]})",
        R"({"path": "Images/a", "kind": "sprite", "file": "../../etc/passwd", "size": [1, 1]})",
        R"({"path": "Images/a", "kind": "sprite", "file": "/etc/passwd", "size": [1, 1]})",
        R"({"path": "Images/a", "kind": "sprite", "file": "Images//a.png", "size": [1, 1]})",
        R"({"path": "Images/a", "kind": "sprite", "file": "a.png"})",
        R"({"path": "Images/a", "kind": "sprite", "file": "a.png", "size": [1]})",
        R"({"path": "Images/a", "kind": "sprite", "file": "a.png", "size": [0, 4]})",
        R"({"path": "Images/a", "kind": "sprite", "file": "a.png", "size": [-3, 4]})",
        R"({"path": "Images/a", "kind": "sprite", "file": "a.png", "size": [99999999, 4]})",
        R"({"path": "Images/a", "kind": "sprite", "file": "a.png", "size": [4.5, 4]})",
        R"({"path": "Images/a", "kind": "sprite", "file": "a.png", "size": [4, 4], "border": [3, 0, 3, 0]})",
        R"({"path": "Images/a", "kind": "sprite", "file": "a.png", "size": [4, 4], "border": [1, 1, 1]})",
        R"({"path": "Images/a", "kind": "sprite", "file": "a.png", "size": [4, 4], "border": [-1, 0, 0, 0]})",
        R"({"path": "Sounds/a", "kind": "sound", "file": "a.wav", "seconds": "long"})",
        R"({"path": "Sounds/a", "kind": "sound", "file": "a.wav", "seconds": -1})",
    };
    // The damaged entry goes in front of a good one, so a count of 1 shows both that it was
    // dropped and that reading went on after it. Among the cases are file names that climb out of
    // the folder, start at the root or contain an empty part, and borders of 3 + 3 = 6 on a
    // picture only 4 wide.
    for (const char* entry : damaged) {
        const std::string text =
            std::string(R"({"version": 1, "resources": [)") + entry +
            R"(, {"path": "Images/ok", "kind": "sprite", "file": "ok.png", "size": [4, 4]}]})";
        const Manifest manifest = ParseManifest(text);
        // This must be fatal, because the next line reads entry 0, which an empty manifest does
        // not have.
        ASSERT_EQ(manifest.Entries().size(), 1u) << entry;
        EXPECT_EQ(manifest.Entries()[0].path, "Images/ok") << entry;
    }
}

TEST(Manifest, DeeplyNestedEntriesAreSkippedWithoutExhaustingTheStack) {
    // Far deeper than any stack can recurse; the skipped entry must not be printed whole.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // The nesting is tried once as the entry itself and once inside a field of an otherwise good
    // entry, as the two are met at different points of reading.
    const std::string entries[] = {
        deep,
        R"({"path": "Sounds/a", "kind": "sound", "file": "a.wav", "seconds": )" + deep + "}",
    };
    for (const std::string& entry : entries) {
        const Manifest manifest = ParseManifest(
            R"({"version": 1, "resources": [)" + entry +
            R"(, {"path": "Images/ok", "kind": "sprite", "file": "ok.png", "size": [4, 4]}]})");
        ASSERT_EQ(manifest.Entries().size(), 1u) << entry.substr(0, 60);
        EXPECT_EQ(manifest.Entries()[0].path, "Images/ok");
    }
}

TEST(Manifest, ARepeatedPathKeepsItsFirstEntry) {
    const Manifest manifest = ParseManifest(R"({"version": 1, "resources": [
      {"path": "Images/a", "kind": "sprite", "file": "first.png", "size": [4, 4]},
      {"path": "Images/a", "kind": "sprite", "file": "second.png", "size": [4, 4]},
      {"path": "Images/a", "kind": "font", "file": "a.ttf"}]})");
    // Path and kind together make the key: the second sprite is dropped as a repeat, while the
    // font with the same path stays, which leaves two.
    ASSERT_EQ(manifest.Entries().size(), 2u);
    EXPECT_EQ(manifest.Find("Images/a", ResourceKind::Sprite)->file, "first.png");
}

TEST(Manifest, TextThatIsNoManifestGivesAnEmptyOne) {
    // The cases run from text that is not JSON, through a wrong outer shape, to a missing or
    // different version. 4294967297 is 2^32 + 1, which would turn into 1 if cut to 32 bits. The
    // last text holds the byte 0xff, which is never valid in UTF-8; it needs an ordinary literal,
    // since a raw string would keep the escape as typed.
    const char* texts[] = {
        "",
        "not json",
        R"({"version": 1, "resources": [)",
        R"([1, 2, 3])",
        R"({"resources": []})",
        R"({"version": 2, "resources": []})",
        R"({"version": 4294967297, "resources": []})",
        R"({"version": 1, "resources": {}})",
        "{\"version\": 1, \"resources\": [{\"path\": \"Images/\xff\", \"kind\": \"font\", "
        "\"file\": \"a\"}]}",
    };
    for (const char* text : texts)
        EXPECT_TRUE(ParseManifest(text).Entries().empty()) << text;
}

TEST(Manifest, AMissingOrOversizedFileGivesAnEmptyManifest) {
    testing::AssetFolder folder;
    // The folder exists at this point but has no manifest yet, because WriteManifest has not been
    // called. The next line asks for a folder that does not exist at all.
    EXPECT_TRUE(LoadManifest(folder.Dir()).Entries().empty());
    EXPECT_TRUE(LoadManifest(folder.Dir() / "no such folder").Entries().empty());

    {
        // The inner scope closes the stream, so the whole text is on disk before LoadManifest
        // opens the file.
        std::ofstream big(folder.Dir() / "manifest.json");
        big << R"({"version": 1, "resources": [)";
        // The spaces alone reach the limit, so the text around them takes the file past it.
        big << std::string(MANIFEST_MAX_BYTES, ' ') << "]}";
    }
    EXPECT_TRUE(LoadManifest(folder.Dir()).Entries().empty());

    folder.AddSound("Sounds/a", 0.01);
    // This replaces the oversized manifest in the same folder, and loading works again: an earlier
    // failure leaves nothing behind.
    folder.WriteManifest();
    EXPECT_EQ(LoadManifest(folder.Dir()).Entries().size(), 1u);
}

}  // namespace
}  // namespace kestrune
