#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrune {

// A player's name at the game services: 1 to 20 characters of printable text (no control
// characters), without spaces at either end. The sign-in dialog's field (a TextField of this
// length) takes only printable text.
inline constexpr std::size_t MAX_PLAYER_NAME_CHARACTERS = 20;

bool IsValidPlayerName(std::string_view name);

// The name as it is kept: spaces at the ends trimmed. Empty when nothing usable is left.
std::string TrimPlayerName(std::string_view name);

}  // namespace kestrune
