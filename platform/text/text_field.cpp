/*
 * Edits one line of text by decoding the stored UTF-8 to code points, changing that list and
 * encoding it back, so limits and deletions count characters, with a selected flag deciding
 * whether an edit extends the old text or discards it.
 */
#include "platform/text/text_field.hpp"

#include "platform/text/utf8.hpp"

namespace kestrune {
bool IsPrintableCharacter(char32_t c) {
    constexpr char32_t REPLACEMENT = 0xFFFD;
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return false;
    if (c == 0x2028 || c == 0x2029 || c == REPLACEMENT) return false;
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

TextField TextField::Suggesting(std::string_view suggestion, std::size_t max_characters) {
    TextField field(max_characters);
    field.Type(suggestion);
    // Set after Type, which clears the flag; a suggestion with nothing printable leaves an empty,
    // unselected field.
    field._is_selected = !field._text.empty();
    return field;
}

void TextField::Type(std::string_view utf8) {
    std::u32string characters = _is_selected ? std::u32string() : DecodeUtf8(_text);
    // Zero while a suggestion is selected, since the list then starts empty.
    const std::size_t before = characters.size();
    for (const char32_t c : DecodeUtf8(utf8)) {
        if (characters.size() >= _max_characters) break;
        if (IsPrintableCharacter(c)) characters.push_back(c);
    }
    // Nothing taken (only control characters): a selected suggestion stays as it was.
    if (_is_selected && characters.size() == before) return;
    _is_selected = false;
    _text = EncodeUtf8(characters);
}

void TextField::Backspace() {
    if (_is_selected) {
        _is_selected = false;
        _text.clear();
        return;
    }
    std::u32string characters = DecodeUtf8(_text);
    if (!characters.empty()) characters.pop_back();
    _text = EncodeUtf8(characters);
}

}  // namespace kestrune
