// Which banner a won spin shows and when the reel frames flash.
#include "play/win_presentation/win_rules.hpp"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

// Kinds that differ only after the shared part get the same picture: both super triples show
// txt_super_triple. The kinds without a banner give an empty path, not a default picture.
TEST(WinRules, EachKindNamesItsBannerUpToItsDoubleUnderscore) {
    const struct {
        Types kind;
        const char* banner;
    } cases[] = {
        {Types::super_triple_diamond, "Images/txt_super_triple"},
        {Types::super_triple_bonus, "Images/txt_super_triple"},
        {Types::superx100, "Images/txt_superx100"},
        {Types::triple_seven_rwb, "Images/txt_triple_seven_rwb"},
        {Types::red_white_blue, "Images/txt_red_white_blue"},
        {Types::awesome, "Images/txt_awesome"},
        {Types::trivial, ""},
        {Types::none, ""},
        {static_cast<Types>(0), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WinBannerSprite(c.kind), c.banner) << static_cast<int>(c.kind);
    }
    EXPECT_EQ(GroupBannerSprite(2), "Images/txt_twins");
    EXPECT_EQ(GroupBannerSprite(4), "Images/txt_quadruplets");
    EXPECT_EQ(GroupBannerSprite(6), "Images/txt_sextuplets");
    // A group of 7 has no name of its own and falls back to the picture for 2.
    EXPECT_EQ(GroupBannerSprite(7), "Images/txt_twins");
    EXPECT_EQ(BonusBannerSprite(10), "Images/txt_bonus10x");
}

TEST(WinRules, TheBestKindIsTheLowestNumberOverThePlayedMachinesAndLines) {
    SpinState state;
    // Every cell is set to none first, because the lowest number wins and a leftover lower value
    // would decide the result.
    for (auto& machine : state.win_type)
        machine.fill(Types::none);
    state.win_type[0][4] = Types::trivial;
    state.win_type[1][0] = Types::triple_seven_red;
    state.win_type[2][0] = Types::superx10;  // a machine that is not played
    // Two machines are played, so indexes 0 and 1 count: triple_seven_red on machine 1 beats
    // trivial on machine 0, and superx10 at index 2 is left out.
    EXPECT_EQ(BestWinKind(state, 2, 5), Types::triple_seven_red);
    EXPECT_EQ(BestWinKind(state, 1, 5), Types::trivial);
    // Four lines cover indexes 0 to 3, so the trivial win at index 4 drops out and none remains.
    EXPECT_EQ(BestWinKind(state, 1, 4), Types::none);
    EXPECT_EQ(ChooseWinBanner(state, 2, 5), "Images/txt_triple_seven_red");
    // Grouped machines name the banner, the last group deciding.
    state.identicals.groups[0] = {.machines = {0, 2, 3}, .size = 3};
    // This group is smaller than the first but comes last, so its size of 2 gives twins. The
    // triple_seven_red win still in the state is passed over.
    state.identicals.groups[1] = {.machines = {1, 4}, .size = 2};
    state.identicals.size = 2;
    EXPECT_EQ(ChooseWinBanner(state, 2, 5), "Images/txt_twins");
}

TEST(WinRules, FramesFlashForBigWinsSeveralMachinesAndTheWheel) {
    const struct {
        int64_t win;
        int32_t machines;
        int32_t paylines;
        bool is_bonus;
        bool is_flashed;
    } cases[] = {
        {450, 1, 1, false, false},  // nine bets
        {500, 1, 1, false, true},   // ten
        {50, 4, 1, false, true},    // any win of four machines
        {100, 1, 9, false, true},   // two bets on nine lines
        {99, 1, 9, false, false},  {100, 1, 1, true, true},
    };
    for (const auto& c : cases) {
        // The bet is 50, so 450 is nine bets and 500 is ten. On nine lines two bets are enough:
        // 100 flashes and 99 does not. The last row wins only two bets on one line and flashes
        // because of the bonus flag.
        EXPECT_EQ(IsFrameFlashed(c.win, 50, c.machines, c.paylines, c.is_bonus), c.is_flashed)
            << c.win << " " << c.machines << " " << c.paylines;
    }
}

}  // namespace
}  // namespace kestrune
