/*
 * Decides what a player may be called and tidies typed text to match. Lengths are counted in
 * decoded characters, not bytes, and trimming ends in the validity check, so a non-empty result
 * has passed it.
 */
#include "platform/game_services/player_name.hpp"

#include "platform/text/text_field.hpp"
#include "platform/text/utf8.hpp"

namespace kestrune {
namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B);
}

}  // namespace

bool IsValidPlayerName(std::string_view name) {
    const std::u32string characters = DecodeUtf8(name);
    if (characters.empty() || characters.size() > MAX_PLAYER_NAME_CHARACTERS) return false;
    if (IsSpace(characters.front()) || IsSpace(characters.back())) return false;
    for (const char32_t c : characters) {
        if (!IsPrintableCharacter(c)) return false;
    }
    return true;
}

std::string TrimPlayerName(std::string_view name) {
    std::u32string characters = DecodeUtf8(name);
    while (!characters.empty() && IsSpace(characters.back()))
        characters.pop_back();
    std::size_t start = 0;
    while (start < characters.size() && IsSpace(characters[start]))
        ++start;
    const std::string trimmed = EncodeUtf8(std::u32string_view(characters).substr(start));
    // An overlong name is not cut: 25 letters give an empty string, not the first 20, just as
    // unprintable text does.
    return IsValidPlayerName(trimmed) ? trimmed : std::string();
}

}  // namespace kestrune
