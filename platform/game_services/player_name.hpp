#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrune {

// A player's name at the game services: 1 to 20 characters of printable text (no control
// characters), without spaces at either end.
inline constexpr std::size_t MAX_PLAYER_NAME_CHARACTERS = 20;

bool IsValidPlayerName(std::string_view name);

// The name as it is kept: spaces at the ends trimmed. Empty when nothing usable is left.
std::string TrimPlayerName(std::string_view name);

// The text of a name field after typing `typed` at its end: control characters and malformed
// UTF-8 are dropped, and characters past the limit are not taken.
std::string AppendTyped(std::string_view field, std::string_view typed);

// The text after Backspace: one character (not one byte) less.
std::string RemoveLastCharacter(std::string_view field);

}  // namespace kestrune
