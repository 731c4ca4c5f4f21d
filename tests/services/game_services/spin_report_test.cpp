// Which achievements a paid spin reports.
#include "services/game_services/spin_report.hpp"

#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

using T = Types;
constexpr auto CHERRY = GameServiceIds::achievement_triple_cherry;
constexpr auto DIAMOND = GameServiceIds::achievement_triple_diamond;
constexpr auto RED_7 = GameServiceIds::achievement_triple_red_7;

// SpinOf uses both parts as indices without checking them, so the reel set and the number of
// paylines must fit SpinState's win_type.
struct Kinds {
    int32_t machine;
    std::vector<Types> paylines;  // from payline 0
};

// Sets every payline to none first, so a reel set or payline that a case leaves out cannot report
// anything. The listed kinds then fill the paylines from 0 on.
SpinState SpinOf(const std::vector<Kinds>& kinds) {
    SpinState spin;
    for (auto& machine : spin.win_type)
        machine.fill(Types::none);
    for (const Kinds& k : kinds) {
        for (std::size_t l = 0; l < k.paylines.size(); ++l)
            spin.win_type[static_cast<std::size_t>(k.machine)][l] = k.paylines[l];
    }
    return spin;
}

// Repeats are dropped within a reel set but kept across them. In the case on order, set 0 gives
// red 7 from payline 1 and diamond from payline 2, then set 1 gives diamond again: three reports.
// Counts larger than the arrays must be cut to size: with 9 and 99 asked for, the cherry on set 3,
// payline 8 is still found and nothing past the end is read.
TEST(SpinReport, EachSpecialKindOnceForEveryReelSetThatShowsIt) {
    const struct {
        const char* what;
        int32_t machines;
        int32_t paylines;
        std::vector<Kinds> kinds;
        std::vector<std::string_view> reported;
    } cases[] = {
        {"a loss", 1, 1, {}, {}},
        {"small wins only", 1, 9, {{0, {T::trivial, T::awesome, T::none}}}, {}},
        {"a triple cherry on two reel sets of four",
         4,
         1,
         {{0, {T::triple_cherry}}, {2, {T::triple_cherry}}, {3, {T::trivial}}},
         {CHERRY, CHERRY}},
        {"one kind on two paylines of one reel set",
         1,
         9,
         {{0, {T::triple_seven_red, T::trivial, T::triple_seven_red}}},
         {RED_7}},
        {"kinds in the order of the reel sets, then of the paylines",
         2,
         3,
         {{0, {T::trivial, T::triple_seven_red, T::super_triple_diamond}},
          {1, {T::super_triple_diamond}}},
         {RED_7, DIAMOND, DIAMOND}},
        {"the best kind and the last special one",
         1,
         2,
         {{0, {T::super_triple_diamond, T::red_white_blue}}},
         {DIAMOND, GameServiceIds::achievement_red_white_blue}},
        {"paylines the machine does not play", 1, 1, {{0, {T::none, T::triple_cherry}}}, {}},
        {"reel sets the machine does not play", 1, 1, {{1, {T::triple_cherry}}}, {}},
        {"counts out of range",
         9,
         99,
         {{3,
           {T::none, T::none, T::none, T::none, T::none, T::none, T::none, T::none,
            T::triple_cherry}}},
         {CHERRY}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpinAchievements(SpinOf(c.kinds), c.machines, c.paylines, ACHIEVEMENT_IDS),
                  c.reported)
            << c.what;
    }
}

TEST(SpinReport, EveryIdHasEighteenCharactersAndNoneRepeats) {
    std::vector<std::string_view> ids(ACHIEVEMENT_IDS.begin(), ACHIEVEMENT_IDS.end());
    // Joins the list so that the board's id is held to the same length and cannot equal an
    // achievement's.
    ids.push_back(GameServiceIds::leaderboard_total_wins);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(ids[i].size(), 18u) << ids[i];
        // Compares only with earlier ids, so each pair is checked once and no id meets itself.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(ids[i], ids[j]);
    }
    // An id sits at its kind's enum value minus one, so Types and ACHIEVEMENT_IDS have to keep the
    // same order. Inserting a kind in only one of them would unlock the wrong achievement.
    EXPECT_EQ(ACHIEVEMENT_IDS[static_cast<int>(T::triple_cherry) - 1], CHERRY);
    EXPECT_EQ(ACHIEVEMENT_IDS[static_cast<int>(T::super_triple_bonus) - 1],
              GameServiceIds::achievement_triple_bonus);
}

}  // namespace
}  // namespace kestrune
