/*
 * Checks how text with size and color tags is split into spans, and how UTF-8 bytes become code
 * points and back. Each case compares the full list of spans, so a lost, added or wrongly split
 * piece fails it. The helpers build the expected spans with the same DecodeUtf8 that the last test
 * checks by itself, so a fault there can show up in the span tests too.
 */
#include "platform/text/rich_text.hpp"

#include <gtest/gtest.h>

#include "platform/text/utf8.hpp"

namespace kestrune {
namespace {

// Size 0 and no color stand for text outside any tag.
RichSpan Plain(const char* text) {
    return {DecodeUtf8(text), 0, std::nullopt};
}
RichSpan Sized(const char* text, int size) {
    return {DecodeUtf8(text), size, std::nullopt};
}
RichSpan Colored(const char* text, TextColor color, int size = 0) {
    return {DecodeUtf8(text), size, color};
}

constexpr TextColor YELLOW{255, 255, 0, 255};
// 128 is the 0x80 at the end of #FF000080. A color of six digits has no such part and gets 255, as
// YELLOW shows.
constexpr TextColor RED_HALF{255, 0, 0, 128};

TEST(RichText, SplitsTextAtBalancedTags) {
    struct Case {
        const char* text;
        std::vector<RichSpan> spans;
    };
    // A pair of tags with nothing between them gives no span at all, not an empty one.
    const Case cases[] = {
        {"", {}},
        {"LOADING...", {Plain("LOADING...")}},
        {"<size=35>FREE</size> CREDITS", {Sized("FREE", 35), Plain(" CREDITS")}},
        {"You won <color=#ffff00ff>300</color>!",
         {Plain("You won "), Colored("300", YELLOW), Plain("!")}},
        {"<color=#ffff00>6-digit</color>", {Colored("6-digit", YELLOW)}},
        {"<color=#FF000080>half</color>", {Colored("half", RED_HALF)}},
        // nested: the inner tag wins, the outer comes back after it
        {"<size=40>a<color=#ffff00ff>b<size=20>c</size>d</color>e</size>",
         {Sized("a", 40), Colored("b", YELLOW, 40), Colored("c", YELLOW, 20),
          Colored("d", YELLOW, 40), Sized("e", 40)}},
        {"<size=30></size>x", {Plain("x")}},
        {"★ VIP ★", {Plain("★ VIP ★")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseRichText(c.text), c.spans) << c.text;
}

TEST(RichText, ShowsMalformedUnknownAndUnbalancedTagsAsText) {
    struct Case {
        const char* text;
        std::vector<RichSpan> spans;
    };
    // In the last case </size> arrives while the color tag is the innermost one open, so it stays
    // text. </color> then closes the color, and <size=30> is left without a partner and is shown
    // as well.
    const Case cases[] = {
        {"<b>bold</b>", {Plain("<b>bold</b>")}},
        {"<size=>x</size>", {Plain("<size=>x</size>")}},
        {"<size=abc>x</size>", {Plain("<size=abc>x</size>")}},
        {"<size=0>x</size>", {Plain("<size=0>x</size>")}},
        {"<size=9999>x</size>", {Plain("<size=9999>x</size>")}},
        {"<color=red>x</color>", {Plain("<color=red>x</color>")}},
        {"<color=#12345>x</color>", {Plain("<color=#12345>x</color>")}},
        {"<color=#gg0000>x</color>", {Plain("<color=#gg0000>x</color>")}},
        {"<size=30>never closed", {Plain("<size=30>never closed")}},
        {"closed</size> only", {Plain("closed</size> only")}},
        {"a < b > c", {Plain("a < b > c")}},
        {"<size=30", {Plain("<size=30")}},
        // closed out of order: only the pair that closes in order counts
        {"<size=30><color=#ffff00ff>x</size></color>",
         {Plain("<size=30>"), Colored("x</size>", YELLOW)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseRichText(c.text), c.spans) << c.text;
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    // A hex escape takes in all hex digits that follow it; "z" is not one, so the byte ends where
    // it should.
    EXPECT_EQ(DecodeUtf8("a\xffz"), U"a\uFFFDz");
    EXPECT_EQ(DecodeUtf8("\xe2\x98"), U"\uFFFD");      // cut short
    // One replacement for the whole bad sequence, not one for each byte; the same holds for the
    // surrogate's three bytes below.
    EXPECT_EQ(DecodeUtf8("\xc0\xaf"), U"\uFFFD");      // overlong
    EXPECT_EQ(DecodeUtf8("\xed\xa0\x80"), U"\uFFFD");  // a surrogate
    EXPECT_EQ(DecodeUtf8("\xe2\x98\x85\xe2\x9c\x9a"), U"★✚");
    EXPECT_EQ(EncodeUtf8(U"★ — ✚ é"), "★ — ✚ é");
}

}  // namespace
}  // namespace kestrune
