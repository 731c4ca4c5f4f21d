#pragma once

#include <functional>

namespace kestrune {

class App;

// The page's frame loop: the browser calls one frame per animation frame (it paces them, as
// vsync does on the desktop; the game's fixed step is the same), `before_frame` first. Never
// returns, and the stack is let go: the app and what the frames use must be on the heap, for
// the life of the page. A quitting app stops the loop.
[[noreturn]] void RunInBrowser(App& app, std::function<void()> before_frame);

}  // namespace kestrune
