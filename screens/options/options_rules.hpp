#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/vec2.hpp"

namespace kestrune {

// The music source's own volume with its slider at the top: the ambient music stays under the
// effects.
inline constexpr float MUSIC_SOURCE_VOLUME = 0.25f;

// A volume as it is stored: whole percent, 0 to 100.
int32_t VolumePercent(float volume);

// A switch's caption: its word over its state, "SOUND\nON".
std::string SwitchCaption(std::string_view word, bool is_on);

// The options screen's invitation to rate the game, naming it in capitals.
std::string RatingInvitation(std::string_view product_name);

// Where a machine's payout picture of `height` sits on the paytable's panel: its top edge on the
// same line whatever its height.
Vec2 PaytablePicturePosition(float height);

}  // namespace kestrune
