/*
 * Checks how the data folder is picked from several sources and how the picked folder is made on
 * disk. The choice is tested as a plain table, while the making runs in a temporary folder.
 */
#include "platform/storage/data_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

TEST(DataFolder, TheStrongestSourceWins) {
    struct Case {
        DataFolderSources sources;
        std::optional<std::string> expected;
    };
    // An empty string counts as a source not given. A relative XDG path is passed over too, so
    // "relative/xdg" gives /home/p/.local/share/kestrune.
    const Case cases[] = {
        {{"/flag", "/env", "/xdg", "/home/p"}, "/flag"},
        {{"", "/env", "/xdg", "/home/p"}, "/env"},
        {{"", "", "/xdg", "/home/p"}, "/xdg/kestrune"},
        {{"", "", "relative/xdg", "/home/p"}, "/home/p/.local/share/kestrune"},
        {{"", "", "", "/home/p"}, "/home/p/.local/share/kestrune"},
        {{"", "", "", ""}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto folder = ChooseDataFolder(c.sources);
        EXPECT_EQ(folder ? std::optional(folder->string()) : std::nullopt, c.expected);
    }
}

TEST(DataFolder, IsCreatedForTheUserOnly) {
    testing::TempFolder root;
    const auto folder = root / "a" / "b";
    const Result<> prepared = PrepareDataFolder(folder);
    ASSERT_TRUE(prepared) << prepared.error();
    // Both levels are checked, because a parent made on the way must be private as well.
    for (const auto& made : {root / "a", folder}) {
        struct stat info {};
        ASSERT_EQ(::stat(made.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
    EXPECT_TRUE(PrepareDataFolder(folder)) << "an existing folder is fine";
    testing::WriteBytes(root / "file", {1});
    EXPECT_FALSE(PrepareDataFolder(root / "file"));
}

}  // namespace
}  // namespace kestrune
