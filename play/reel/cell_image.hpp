#pragma once

#include <string_view>

namespace kestrune {

class Element;
class Graphic;

// Gives a cell element its picture: an image of the sprite at `path`, the element sized to the
// sprite's native size. A missing sprite leaves a plain image and the element's size alone.
// Cells never catch touches.
Graphic& AttachCellImage(Element& element, std::string_view path);

}  // namespace kestrune
