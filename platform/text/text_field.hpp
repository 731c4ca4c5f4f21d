#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrune {

// Printable: no C0 or C1 control character, no DEL, no line or paragraph separator, and no
// replacement character (which is what malformed UTF-8 decodes to).
bool IsPrintableCharacter(char32_t c);

// What a one-line text field holds while the player types into it: printable text, at most
// `max_characters` characters (not bytes). A field can open with a suggestion (a name offered,
// the last one used): it stands selected, so the first thing typed replaces it whole and
// Backspace clears it, while accepting without typing keeps it. Once edited, the text is the
// player's own. Control characters (tabs, line breaks) and malformed UTF-8 are never taken.
class TextField {
  public:
    explicit TextField(std::size_t max_characters) : _max_characters(max_characters) {}
    // A field showing `suggestion` selected (cut to the field's length, its control characters
    // dropped).
    static TextField Suggesting(std::string_view suggestion, std::size_t max_characters);

    // Typed text, UTF-8, at the end of the text or in place of the selected suggestion;
    // characters past the limit are not taken.
    void Type(std::string_view utf8);
    // One character (not one byte) less, or the whole selected suggestion.
    void Backspace();

    const std::string& Text() const { return _text; }
    // The text is the suggestion, still selected: typing replaces it.
    bool IsSuggestionSelected() const { return _is_selected; }

  private:
    std::string _text;
    std::size_t _max_characters;
    bool _is_selected = false;
};

}  // namespace kestrune
