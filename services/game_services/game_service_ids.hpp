#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kestrune {

// The game's entries at its game services: the total-wins leaderboard and one achievement for
// each special kind of win. Every id has 18 characters; the desktop's service knows the game by
// these, so they never change.
struct GameServiceIds {
    static constexpr std::string_view achievement_triple_cherry = "kestrune-ach-00017";
    static constexpr std::string_view achievement_red_white_blue_7 = "kestrune-ach-00011";
    static constexpr std::string_view achievement_super_100x = "kestrune-ach-00006";
    static constexpr std::string_view achievement_triple_bonus = "kestrune-ach-00002";
    static constexpr std::string_view achievement_triple_blue_7 = "kestrune-ach-00014";
    static constexpr std::string_view achievement_super_10x = "kestrune-ach-00004";
    static constexpr std::string_view achievement_triple_white_7 = "kestrune-ach-00013";
    static constexpr std::string_view achievement_super_3x = "kestrune-ach-00009";
    static constexpr std::string_view achievement_super_2x = "kestrune-ach-00010";
    static constexpr std::string_view achievement_triple_double = "kestrune-ach-00018";
    static constexpr std::string_view achievement_super_5x = "kestrune-ach-00007";
    static constexpr std::string_view achievement_super_4x = "kestrune-ach-00008";
    static constexpr std::string_view achievement_triple_diamond = "kestrune-ach-00001";
    static constexpr std::string_view achievement_super_double = "kestrune-ach-00003";
    static constexpr std::string_view leaderboard_total_wins = "kestrune-lb-000001";
    static constexpr std::string_view achievement_super_50x = "kestrune-ach-00005";
    static constexpr std::string_view achievement_triple_wild = "kestrune-ach-00016";
    static constexpr std::string_view achievement_triple_7 = "kestrune-ach-00015";
    static constexpr std::string_view achievement_triple_red_7 = "kestrune-ach-00012";
    static constexpr std::string_view achievement_red_white_blue = "kestrune-ach-00019";
};

// The kinds of win 1 to 19 have an achievement each; awesome, trivial and none have none.
inline constexpr std::size_t ACHIEVEMENT_COUNT = 19;

// Entry k is the achievement of the win kind k + 1, best kind first.
inline constexpr std::array<std::string_view, ACHIEVEMENT_COUNT> ACHIEVEMENT_IDS = {
    GameServiceIds::achievement_triple_diamond,   GameServiceIds::achievement_triple_bonus,
    GameServiceIds::achievement_super_double,     GameServiceIds::achievement_super_10x,
    GameServiceIds::achievement_super_50x,        GameServiceIds::achievement_super_100x,
    GameServiceIds::achievement_super_5x,         GameServiceIds::achievement_super_4x,
    GameServiceIds::achievement_super_3x,         GameServiceIds::achievement_super_2x,
    GameServiceIds::achievement_red_white_blue_7, GameServiceIds::achievement_triple_red_7,
    GameServiceIds::achievement_triple_white_7,   GameServiceIds::achievement_triple_blue_7,
    GameServiceIds::achievement_triple_7,         GameServiceIds::achievement_triple_wild,
    GameServiceIds::achievement_triple_cherry,    GameServiceIds::achievement_triple_double,
    GameServiceIds::achievement_red_white_blue,
};

}  // namespace kestrune
