// The name field of the sign-in dialog and the names the service keeps.
#include "platform/game_services/player_name.hpp"

#include <string>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(PlayerName, TypingTakesPrintableTextUpToTwentyCharacters) {
    const struct {
        const char* field;
        const char* typed;
        const char* after;
    } cases[] = {
        {"", "Ada", "Ada"},
        {"Ada", " Lovelace", "Ada Lovelace"},
        {"", "Zo\xc3\xab \xe6\x9d\x8e", "Zo\xc3\xab \xe6\x9d\x8e"},  // two-byte and three-byte
        {"a",
         "\tb\nc\x7f"
         "d",
         "abcd"},  // control characters dropped
        {"a",
         "\xc2\x85"
         "b",
         "ab"},  // a C1 control character too
        {"a",
         "\xff\xfe"
         "b",
         "ab"},                                                 // malformed bytes dropped
        {"12345678901234567890", "x", "12345678901234567890"},  // full
        {"1234567890123456789", "\xc3\xa9\xc3\xa9", "1234567890123456789\xc3\xa9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppendTyped(c.field, c.typed), c.after) << c.field << " + " << c.typed;
    }
}

TEST(PlayerName, BackspaceTakesOneCharacterNotOneByte) {
    EXPECT_EQ(RemoveLastCharacter("Zo\xc3\xab"), "Zo");
    EXPECT_EQ(RemoveLastCharacter("\xe6\x9d\x8e"), "");
    EXPECT_EQ(RemoveLastCharacter(""), "");
}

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
