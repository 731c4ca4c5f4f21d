// The baker's command line: a wrong flag ends it with status 2 and one line, baking nothing.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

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

}  // namespace
}  // namespace kestrune
