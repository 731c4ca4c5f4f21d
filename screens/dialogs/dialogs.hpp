#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/vec2.hpp"

namespace kestrune {

class Element;
class Popups;

// Where a dialog is built: its host, and the window and pop-up centre it is laid out against.
struct DialogPlace {
    Element* parent = nullptr;
    Vec2 win_size;
    Vec2 safe_position;
    float banner_height = 100;
};

// A message with one button, modal over its host until that button is pressed: the button
// sound, then `on_ok` (none allowed), then the dialog goes. Returns its dimmer.
Element& BuildAlert(const Popups& popups, const DialogPlace& place, std::string_view title,
                    std::string_view body, std::string_view ok, std::function<void()> on_ok);

// A question with an accept button (right) and a refuse button (left): the button sound, then
// `on_answer` with true or false (none allowed), exactly once, then the dialog goes. Returns
// its dimmer.
Element& BuildConfirm(const Popups& popups, const DialogPlace& place, std::string_view title,
                      std::string_view body, std::string_view ok, std::string_view cancel,
                      std::function<void(bool)> on_answer);

// Whether a pop-up is one of these dialogs, a message or a question that stays until the player
// answers it (not a screen such as the shop).
bool IsDialog(const Element& popup);

// The rate-the-app question's texts, naming the game in capitals.
std::string ReviewTitle(std::string_view product_name);
std::string ReviewBody(std::string_view product_name);

// Closing the options or the free-credits screen gives the rating question a chance (a draw from
// 0 to 99 below CLOSE_REVIEW_CHANCE) only for a player who has not agreed to rate and has played
// more than 50 spins; otherwise nothing is drawn.
bool HasCloseReviewChance(bool is_reviewed, int32_t spin_count);
inline constexpr int32_t CLOSE_REVIEW_CHANCE = 10;

}  // namespace kestrune
