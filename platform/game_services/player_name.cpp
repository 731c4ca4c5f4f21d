/*
 * Checks and edits player names by character rather than by byte: the UTF-8 argument is decoded,
 * the work is done on code points, and a text result is encoded again. Typing and Backspace leave
 * spaces at the ends alone, so a name of several words can pass through the state "Ann "; trimming
 * removes them and then applies the validity check, so its non-empty results are valid names.
 */
#include "platform/game_services/player_name.hpp"

#include "platform/text/utf8.hpp"

namespace kestrune {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Printable: no C0 or C1 control character, no DEL, no line or paragraph separator, and no
// replacement character (which is what malformed UTF-8 decodes to).
bool IsPrintable(char32_t c) {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return false;
    if (c == 0x2028 || c == 0x2029 || c == REPLACEMENT) return false;
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

bool IsSpace(char32_t c) {
    // The last range ends at the zero-width space, so a name made up only of such invisible
    // characters trims to empty.
    return c == U' ' || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B);
}

}  // namespace

bool IsValidPlayerName(std::string_view name) {
    const std::u32string characters = DecodeUtf8(name);
    if (characters.empty() || characters.size() > MAX_PLAYER_NAME_CHARACTERS) return false;
    if (IsSpace(characters.front()) || IsSpace(characters.back())) return false;
    for (const char32_t c : characters) {
        if (!IsPrintable(c)) return false;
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
    // A name that is too long or holds a control character inside becomes empty here; it is not
    // shortened or repaired.
    return IsValidPlayerName(trimmed) ? trimmed : std::string();
}

std::string AppendTyped(std::string_view field, std::string_view typed) {
    std::u32string characters = DecodeUtf8(field);
    for (const char32_t c : DecodeUtf8(typed)) {
        if (characters.size() >= MAX_PLAYER_NAME_CHARACTERS) break;
        if (IsPrintable(c)) characters.push_back(c);
    }
    return EncodeUtf8(characters);
}

std::string RemoveLastCharacter(std::string_view field) {
    std::u32string characters = DecodeUtf8(field);
    if (!characters.empty()) characters.pop_back();
    return EncodeUtf8(characters);
}

}  // namespace kestrune
