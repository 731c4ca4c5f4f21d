// Reading and expanding the resource list the baker works from.
#include "assets/catalog/resource_list.hpp"

#include <stdexcept>

#include <gtest/gtest.h>

namespace kestrune::bake {
namespace {

// The tests push literal list text through ParseResourceList and then ExpandResources, and check
// the resulting resources or expect a std::runtime_error. The two machines built here supply what
// the braces expand to, so the expected paths and their order follow from them. Machine x5 is
// index 0, with symbols at codes 0 and 7 and no bonus values. Machine bigbonus is index 1, with a
// symbol at code 1 and the values 4, 8, 4, whose repeated 4 must come out once. Changing a name,
// code or bonus here changes the expectations below.
std::vector<ThemeArt> TwoMachines() {
    ThemeArt a;
    a.name = "x5";
    a.symbols[0] = {"blank", "", "", "", 0};
    a.symbols[7] = {"cherry", "", "", "", 0};
    ThemeArt b;
    b.name = "bigbonus";
    b.symbols[1] = {"wild", "BONUS", "badge", "", 0};
    b.bonus = {4, 8, 4};
    return {a, b};
}

// Expansion order is kept, so comparing the returned vector checks the order as well as the paths.
// An exception from either stage passes through to the calling test.
std::vector<std::string> Paths(const std::string& list) {
    std::vector<std::string> paths;
    for (const Resource& r : ExpandResources(ParseResourceList(list), TwoMachines()))
        paths.push_back(r.path);
    return paths;
}

TEST(ResourceList, ExpandsEveryKindOfBraceInOrder) {
    struct Case {
        const char* line;
        std::vector<std::string> paths;
    };
    // Ranges include both ends, and {00..02} keeps its leading zeros where {0..2} has none. With
    // two braces the left one varies slowest: x5 gives codes 0 and 7 before bigbonus gives 1, and
    // symbol slots left empty give no path.
    const Case CASES[] = {
        {"Images/bt_close sprite 64x64", {"Images/bt_close"}},
        {"Images/reel_{0..2} sprite 4x4", {"Images/reel_0", "Images/reel_1", "Images/reel_2"}},
        {"Images/frames/{00..02} sprite 4x4",
         {"Images/frames/00", "Images/frames/01", "Images/frames/02"}},
        {"Images/txt_bonus{2|10}x sprite 4x4", {"Images/txt_bonus2x", "Images/txt_bonus10x"}},
        {"Images/theme_{theme} sprite 4x4", {"Images/theme_x5", "Images/theme_bigbonus"}},
        {"Images/theme_{theme}/item_{code}_on sprite 4x4",
         {"Images/theme_x5/item_0_on", "Images/theme_x5/item_7_on",
          "Images/theme_bigbonus/item_1_on"}},
        // Wheel values once each, and only on machines that have a wheel.
        {"Images/theme_{theme}/bonus_{bonus} sprite 4x4",
         {"Images/theme_bigbonus/bonus_4", "Images/theme_bigbonus/bonus_8"}},
        {"Sounds/reelSound/{00..01} sound", {"Sounds/reelSound/00", "Sounds/reelSound/01"}},
    };
    for (const Case& c : CASES)
        EXPECT_EQ(Paths(c.line), c.paths) << c.line;
}

TEST(ResourceList, KeepsSizesBordersAndWhatEachBraceChose) {
    std::vector<Resource> resources = ExpandResources(
        ParseResourceList("# comment\n\nImages/popup sprite 160x120 56,10,56,20  # trailing\n"
                          "Images/theme_{theme}/item_{code} sprite 150x76\n"),
        TwoMachines());
    // The comment and the blank line add nothing, so popup is entry 0, x5 with codes 0 and 7 takes
    // 1 and 2, and bigbonus with code 1 takes 3. The assertion stops the test before a shorter
    // vector is indexed.
    ASSERT_EQ(resources.size(), 4u);
    EXPECT_EQ(resources[0].width, 160);
    EXPECT_EQ(resources[0].height, 120);
    EXPECT_EQ(resources[0].border, (std::array<int, 4>{56, 10, 56, 20}));
    // A path without a {theme} brace has theme -1; otherwise theme is the index into the machines
    // passed in, as entry 3 shows below.
    EXPECT_EQ(resources[0].theme, -1);
    EXPECT_EQ(resources[3].path, "Images/theme_bigbonus/item_1");
    EXPECT_EQ(resources[3].theme, 1);
    EXPECT_EQ(resources[3].code, 1);
    EXPECT_EQ(resources[3].pattern, "Images/theme_{theme}/item_{code}");
    EXPECT_EQ(FileFor(resources[3]), "Images/theme_bigbonus/item_1.png");
}

TEST(ResourceList, RejectsMalformedLinesNamingTheLine) {
    // The border 3,0,3,0 is refused although each number fits in 4 pixels, because 3 + 3 = 6
    // exceeds the width.
    const char* BAD[] = {
        "Images/a",                      // no kind
        "Images/a picture 4x4",          // unknown kind
        "Images/a sprite",               // no size
        "Images/a sprite 4by4",          // bad size
        "Images/a sprite 0x4",           // empty
        "Images/a sprite 99999x4",       // too big
        "Images/a sprite 4x4 1,1,1",     // three border numbers
        "Images/a sprite 4x4 3,0,3,0",   // border wider than the sprite
        "Images/a sprite 4x4 -1,0,0,0",  // negative border
        "Fonts/a font 4x4",              // fonts take no size
    };
    for (const char* line : BAD) {
        try {
            ParseResourceList(std::string("\n") + line);
            ADD_FAILURE() << "accepted: " << line;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos) << error.what();
        }
    }
}

// A {code} without a {theme} has no machine to take symbols from, and {3..1} runs downwards. Both
// stages sit inside the expectation, so either may throw.
TEST(ResourceList, RejectsBracesItCannotExpand) {
    for (const char* line : {"Images/a_{nope} sprite 4x4", "Images/a_{3..1} sprite 4x4",
                             "Images/a_{0..2 sprite 4x4", "Images/item_{code} sprite 4x4"})
        EXPECT_THROW(ExpandResources(ParseResourceList(line), TwoMachines()), std::runtime_error)
            << line;
}

}  // namespace
}  // namespace kestrune::bake
