#pragma once

#include <string>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"

namespace kestrune {

// Something drawn: an image or a text label. A graphic that is a touch target
// (is_raycast_target) catches touches over its element's rectangle.
class Graphic : public Component {
  public:
    using Component::Component;

    Color color = WHITE;
    bool is_raycast_target = true;
    // Set by a button's transition: a tint multiplied into the colour, and a sprite path that
    // replaces the graphic's own sprite while not empty. The painter honours both.
    Color state_tint = WHITE;
    std::string state_sprite;

    // For the tree dump: the sprite shown ("" when none) and the text shown ("" when none).
    virtual std::string SpritePath() const { return {}; }
    virtual std::string Text() const { return {}; }
};

}  // namespace kestrune
