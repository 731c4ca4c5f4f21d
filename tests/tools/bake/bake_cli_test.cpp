// The baker's command line: a wrong flag ends it with status 2 and one line, baking nothing;
// the review sheets of screenshots group them by shape and family.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_pictures.hpp"

namespace kestrune {
namespace {

TEST(BakeCli, AWrongFlagEndsItWithStatusTwoAndOneLine) {
    testing::TempFolder out;
    const std::string sources = KESTRUNE_ASSET_SOURCES;
    const std::string faces = "--face=display=/nonexistent.ttf";
    const std::vector<std::vector<std::string>> cases = {
        {"--frobnicate"},
        {"--out", out.Path().string()},  // no --sources, no --face
        {"--sources", "/nonexistent", faces, "--out", out.Path().string()},
        {"--sources", sources, faces, "--out", out.Path().string(), "--jobs", "0"},
        {"--sources", sources, faces, "--out", out.Path().string(), "--jobs", "x"},
        {"--sources", sources, faces, "--out", out.Path().string(), "--jobs", "-1"},
        {"--sources", sources, faces},  // nothing to do
    };
    for (const auto& arguments : cases) {
        const auto run = testing::RunProgram(KESTRUNE_BAKE_PATH, arguments);
        EXPECT_EQ(run.status, 2) << arguments[0] << " " << arguments.size();
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_TRUE(run.err.starts_with("kestrune-bake: ")) << run.err;
    }
    EXPECT_TRUE(out.Names().empty());
}

// The width of a PNG file, from its header; 0 when it is not one.
uint32_t PngWidth(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
    return uint32_t{header[16]} << 24 | uint32_t{header[17]} << 16 | uint32_t{header[18]} << 8 |
           header[19];
}

void Put(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

TEST(BakeCli, ScreenSheetsAreOneAShapeAndFamilyAndReplaceTheEarlierOnes) {
    testing::TempFolder screens;
    const auto picture = testing::TestPicture("with_text_chunk.png");
    for (const char* name : {"phone/lobby.png", "phone/lobby_alert.png", "phone/game_x5_rest.png",
                             "tablet/lobby.png", "sheets/phone_gone.png"})
        Put(screens.Path() / name, picture);
    const std::vector<std::string> arguments = {
        "--sources",       KESTRUNE_ASSET_SOURCES,
        "--face",          "display=" KESTRUNE_FONT_DISPLAY,
        "--face",          "heavy=" KESTRUNE_FONT_HEAVY,
        "--face",          "sans=" KESTRUNE_FONT_SANS,
        "--face",          "digits=" KESTRUNE_FONT_SEGMENT,
        "--face",          "symbols=" KESTRUNE_FONT_FALLBACK,
        "--screen-sheets", screens.Path().string()};
    const auto run = testing::RunProgram(KESTRUNE_BAKE_PATH, arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::filesystem::path sheets = screens.Path() / "sheets";
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(sheets))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written,
              (std::vector<std::string>{"phone_game.png", "phone_lobby.png", "tablet_lobby.png"}));
    // A column a picture: the two lobby pictures side by side, one of each of the others.
    EXPECT_EQ(PngWidth(sheets / "phone_lobby.png"), 2 * PngWidth(sheets / "phone_game.png") - 16);
    EXPECT_EQ(PngWidth(sheets / "phone_game.png"), PngWidth(sheets / "tablet_lobby.png"));

    // A picture that cannot be read ends the run with status 1 and its name.
    Put(screens.Path() / "phone" / "lobby_cut.png",
        testing::TestPicture("text_chunk_cut_short.png"));
    const auto broken = testing::RunProgram(KESTRUNE_BAKE_PATH, arguments);
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find("lobby_cut.png"), std::string::npos) << broken.err;
    EXPECT_EQ(broken.err.find('\n'), broken.err.size() - 1) << broken.err;
}

}  // namespace
}  // namespace kestrune
