// What a text field holds as the player types: printable text up to its length, and a
// suggestion that typing replaces.
#include "platform/text/text_field.hpp"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

constexpr std::size_t LENGTH = 20;

TextField Holding(const char* text) {
    TextField field(LENGTH);
    field.Type(text);
    return field;
}

TEST(TextField, TypingTakesPrintableTextUpToItsLength) {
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
        TextField field = Holding(c.field);
        field.Type(c.typed);
        EXPECT_EQ(field.Text(), c.after) << c.field << " + " << c.typed;
        EXPECT_FALSE(field.IsSuggestionSelected());
    }
}

TEST(TextField, BackspaceTakesOneCharacterNotOneByte) {
    const struct {
        const char* field;
        const char* after;
    } cases[] = {{"Zo\xc3\xab", "Zo"}, {"\xe6\x9d\x8e", ""}, {"", ""}};
    for (const auto& c : cases) {
        TextField field = Holding(c.field);
        field.Backspace();
        EXPECT_EQ(field.Text(), c.after) << c.field;
    }
}

// A suggestion stands selected: typing replaces it whole, Backspace clears it, and once the
// player has edited the text, typing adds to it again.
TEST(TextField, TypingReplacesASuggestion) {
    const struct {
        const char* name;
        void (*edit)(TextField&);
        const char* after;
        bool is_selected;
    } cases[] = {
        {"left as offered", [](TextField&) {}, "Player", true},
        {"typed over", [](TextField& f) { f.Type("Audrey"); }, "Audrey", false},
        {"typed over, then more", [](TextField& f) { f.Type("Au"), f.Type("drey"); }, "Audrey",
         false},
        {"cleared", [](TextField& f) { f.Backspace(); }, "", false},
        {"cleared, then typed", [](TextField& f) { f.Backspace(), f.Type("Ada"); }, "Ada", false},
        {"only a control character typed", [](TextField& f) { f.Type("\t"); }, "Player", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextField field = TextField::Suggesting("Player", LENGTH);
        c.edit(field);
        EXPECT_EQ(field.Text(), c.after);
        EXPECT_EQ(field.IsSuggestionSelected(), c.is_selected);
    }
    const TextField long_one = TextField::Suggesting("A suggestion longer than the field", 12);
    EXPECT_EQ(long_one.Text(), "A suggestion") << "cut to the field's length";
    EXPECT_FALSE(TextField::Suggesting("", LENGTH).IsSuggestionSelected()) << "nothing to select";
}

}  // namespace
}  // namespace kestrune
