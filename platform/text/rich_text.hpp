#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// An 8-bit straight-alpha colour, as text is composed.
struct TextColor {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    bool operator==(const TextColor&) const = default;
};

// A stretch of text with one style. size 0 and no colour mean "the label's own".
struct RichSpan {
    std::u32string text;
    int size = 0;
    std::optional<TextColor> color;
    bool operator==(const RichSpan&) const = default;
};

// Splits a label text at its tags "<size=N>...</size>" and "<color=#rrggbb[aa]>...</color>",
// which nest. A tag that is malformed, unknown, or not closed in order is shown as text.
// Adjacent spans of the same style are merged.
std::vector<RichSpan> ParseRichText(std::string_view text);
// The same into `spans`, keeping their memory: text without tags (a counter's figure) is
// parsed without allocating once the span has room.
void ParseRichTextInto(std::string_view text, std::vector<RichSpan>& spans);

// "#rrggbb" or "#rrggbbaa" (hex digits of either case); nothing for anything else.
std::optional<TextColor> ParseHexColor(std::string_view text);

// Largest size a tag may ask for; larger values make the tag literal text.
inline constexpr int RICH_TEXT_MAX_SIZE = 500;

}  // namespace kestrune
