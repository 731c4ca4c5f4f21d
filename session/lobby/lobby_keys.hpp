#pragma once

#include <SDL.h>

namespace kestrune {

class Element;
class Game;

// The lobby's keys on a desktop. Left and Right turn the pager's page (as its buttons do), Enter
// opens the machine in the middle, and Escape goes one step back:
// - with a pop-up open (a see-through cover over the whole window; the topmost one: the
//   cross-promotion layer's, then the shop layer's, then one over the screen being shown),
//   Escape presses its way out: its close button,
//   else a question's refusing button, else a message's one button; a pop-up without any (the
//   daily bonus, a loading cover) stays, and nothing behind it is reached;
// - on a machine's screen with nothing open, it is the lobby button (BACK TO LOBBY?);
// - in the lobby with nothing open, it does nothing.
// The arrows and Enter do nothing while a pop-up is open or a machine is shown. Returns whether
// the key was one of these and was taken.
bool HandleLobbyKey(Game& game, SDL_Keycode key);

// The topmost open pop-up in the order above, or none.
Element* TopPopup(const Game& game);

}  // namespace kestrune
