#pragma once

#include "play/game_view/game_layout.hpp"

namespace kestrune {

class Element;

// A built game screen laid out again for a window of another size (full screen switched on or
// off, the window resized): what follows the window — the root's pattern, the theme's
// background, the top bar with its buttons and the credit display — takes the layout's new
// sizes and places; the machines, which do not, stay as they are, reels and all. `root` is the
// screen's root, the game view's first child.
void PlaceGameScreen(Element& root, const GameLayout& layout);

}  // namespace kestrune
