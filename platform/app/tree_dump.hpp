#pragma once

#include <nlohmann/json.hpp>

namespace kestrune {

class Element;

// The element tree as JSON, for people and tests checking a screen without looking at it.
// Per element: "name"; "sprite" and "text" of its graphic ("" when none); "rect", its world
// rectangle [x, y, width, height] (lower-left corner, design units); "active" (in the
// hierarchy) and "active_self"; "interactable" (buttons and toggles, otherwise null);
// "color" [r, g, b, a] of its graphic (null when none); "components", their kinds in order;
// "children".
nlohmann::json DumpTree(const Element& root);

}  // namespace kestrune
