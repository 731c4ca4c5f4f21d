#pragma once

#include <functional>

#include "platform/core/color.hpp"
#include "platform/core/vec2.hpp"
#include "play/game_view/game_layout.hpp"

namespace kestrune {

class Element;
class ElementFactory;
class Label;

constexpr Vec2 ToVec2(LayoutVec v) {
    return {v.x, v.y};
}
constexpr LayoutVec ToLayoutVec(Vec2 v) {
    return {v.x, v.y};
}
constexpr Color ToColor(LayoutColor c) {
    return {c.r, c.g, c.b, c.a};
}

// The elements of the game-screen layout, made by the factory and placed as the layout says.
// Each is added under `parent`, which must be the element the layout places it in.

// An image (a gauge is filled, anything else sliced), with a clipping mask when asked.
Element& AddLayoutImage(Element& parent, const ElementFactory& factory, const LayoutImage& image);
// A button whose face is the image's sprite; with a pressed sprite it swaps sprites, else it
// keeps the default tint.
Element& AddLayoutButton(Element& parent, const ElementFactory& factory, const LayoutImage& image,
                         std::function<void()> on_click);
// A best-fit label with its outline, when it has one.
Label& AddLayoutLabel(Element& parent, const ElementFactory& factory, const LayoutLabel& label);
// A digit display's two labels (the unlit 8s, then the live figure) in its box, both at the size
// at which the row of 8s fits; returns the live one.
Label& AddLayoutDigitLabels(Element& box, const ElementFactory& factory,
                            const LayoutDigits& digits);
// An element without a picture.
Element& AddLayoutBox(Element& parent, const LayoutBox& box);
// The theme's background: its height follows the window, so it is placed once its sprite's
// native size is known.
Element& AddLayoutBackground(Element& root, const ElementFactory& factory,
                             const GameLayout& layout);

}  // namespace kestrune
