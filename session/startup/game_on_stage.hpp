#pragma once

#include "session/game.hpp"

namespace kestrune {

class App;

// The controller on the stage's root as the program runs it: the app's background, foreground
// and window changes reach it, and so do the desktop's keys — the keyboard's focus first (Tab,
// Shift+Tab, the arrows in a pop-up, Enter), then the game screen's own (Space, Up, Down, +, -)
// and the lobby's (Left, Right, Home, End, Page Up, Page Down, Enter, Escape), each acting only
// where its screen is the one in front. Its first frame runs with the stage's next frame.
Game& AddGameToStage(App& app, GameContext context);

}  // namespace kestrune
