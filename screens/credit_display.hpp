#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/color.hpp"
#include "platform/core/vec2.hpp"

namespace kestrune {

class Element;
class ScreenBuilder;

// The seven-segment credit display of every screen: a dark plate, a row of unlit 8s and the
// live figure lying on them, red with a dark red rim. Its colours are the same everywhere.
inline constexpr Color CREDIT_DIGITS_UNLIT = Color::Bytes(100, 90, 90, 0.5f);
inline constexpr Color CREDIT_DIGITS_LIT = Color::Bytes(255, 0, 0);
inline constexpr Color CREDIT_DIGITS_OUTLINE = Color::Bytes(150, 0, 0);
inline constexpr std::string_view CREDIT_EIGHTS = "888,888,888,888";

// Where one screen puts its display and how it is named there.
struct CreditDisplaySpec {
    std::string plate_name = "CreditNumberBG";
    Vec2 position{};    // of the plate in its parent
    Vec2 plate_size{};  // (0, 0): the sprite's native size
    // The plate is a button with this click when given (the lobby's opens the shop).
    std::function<void()> on_click{};
    // A white caption at the plate's left ("CREDITS"), none when empty; the digits then take
    // the plate right of it.
    std::string caption{};
    std::string unlit_name{};
    std::string live_name = "CreditNumber";
    std::string text{};  // what the live figure reads before a counter runs it
    Vec2 digits_size{};
    Vec2 digits_at{0, 5};  // of both rows of digits in the plate
    int font_size = 45;
    // Both rows take the size at which the row of 8s fits, and no more than the plate's height
    // holds (a screen that lays the display out later, as the lobby does, fits it itself).
    bool is_fitted = true;
    // After fitting, both boxes grow this much to the left, so that the 8s, set at the
    // screen's own scale, still fit at that size and are not shrunk below the live figure.
    float slack = 0;
};

struct CreditDisplay {
    Element& plate;
    Element& unlit;
    Element& live;  // the element a credit counter goes on
};

// Builds the display under `parent`: the plate, the 8s, the caption, the live figure, in that
// order of drawing.
CreditDisplay AddCreditDisplay(const ScreenBuilder& builder, Element& parent,
                               const CreditDisplaySpec& display);

}  // namespace kestrune
