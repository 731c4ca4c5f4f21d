#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/vec2.hpp"

namespace kestrune {

// A switch's caption: its word over its state, "SOUND\nON".
std::string SwitchCaption(std::string_view word, bool is_on);

// The options screen's invitation to rate the game, naming it in capitals.
std::string RatingInvitation(std::string_view product_name);

// Closing the options screen gives the rating question a chance (a draw from 0 to 99 below
// CLOSE_REVIEW_CHANCE) only for a player who has not agreed to rate and has played more than 50
// spins; otherwise nothing is drawn.
bool HasCloseReviewChance(bool is_reviewed, int32_t spin_count);
inline constexpr int32_t CLOSE_REVIEW_CHANCE = 10;

// Where a machine's payout picture of `height` sits on the paytable's panel: its top edge on the
// same line whatever its height.
Vec2 PaytablePicturePosition(float height);

}  // namespace kestrune
