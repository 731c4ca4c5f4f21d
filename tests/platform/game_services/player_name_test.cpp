// The names the game services keep.
#include "platform/game_services/player_name.hpp"

#include <string>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(PlayerName, AKeptNameIsTrimmedAndNeverEmpty) {
    const struct {
        const char* typed;
        const char* kept;  // "" when it cannot be a name
    } cases[] = {
        {"  Ada  ", "Ada"},
        {"Ada Lovelace", "Ada Lovelace"},
        {"   ", ""},
        {"", ""},
        {"\xc2\xa0"
         "Ada\xe3\x80\x80",
         "Ada"},  // no-break and wide spaces count as spaces
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrimPlayerName(c.typed), c.kept) << c.typed;
        EXPECT_EQ(IsValidPlayerName(c.kept), std::string(c.kept) != "");
    }
    EXPECT_FALSE(IsValidPlayerName(" Ada"));
    EXPECT_FALSE(IsValidPlayerName("A\nda"));
    EXPECT_FALSE(IsValidPlayerName("123456789012345678901"));
    EXPECT_TRUE(IsValidPlayerName("12345678901234567890"));
}

}  // namespace
}  // namespace kestrune
