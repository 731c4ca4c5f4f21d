#pragma once

#include <memory>

#include "platform/core/vec2.hpp"
#include "platform/ui/label.hpp"

namespace kestrune {

class Element;
class Image;

// The black shadow of titles and button captions.
inline constexpr LabelOutline CAPTION_OUTLINE{{0, 0, 0, 0.5f}, 1};

// Attaches a factory-made element under `parent` with its centre at `position`.
Element& AddAt(Element& parent, std::unique_ptr<Element> child, Vec2 position);

// The label or image an element was made with, none when it has no such graphic.
Label* LabelOf(Element& element);
Image* ImageOf(Element& element);

// Gives a label element an outline; other elements stay as they are.
Element& Outlined(Element& label, LabelOutline outline = CAPTION_OUTLINE);

}  // namespace kestrune
