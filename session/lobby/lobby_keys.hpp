#pragma once

#include <string_view>

#include <SDL.h>

namespace kestrune {

class Element;
class Game;

// The lobby's keys on a desktop. Left and Right, Page Up and Page Down turn the pager's page (as
// its buttons do), Home and End glide to the first and the last machine, Enter opens the machine
// in the middle, and Escape goes one step back:
// - with a pop-up open (a see-through cover over the whole window; the topmost one: the
//   cross-promotion layer's, then the shop layer's, then one over the screen being shown),
//   Escape presses its way out: its close button,
//   else a question's refusing button, else a message's one button; a pop-up without any (the
//   daily bonus, a loading cover) stays, and nothing behind it is reached;
// - on a machine's screen with nothing open, it is the lobby button (BACK TO LOBBY?);
// - in the lobby with nothing open, it asks whether to quit (AskToQuit).
// The paging keys and Enter do nothing while a pop-up is open or a machine is shown. Returns
// whether the key was one of these and was taken.
bool HandleLobbyKey(Game& game, SDL_Keycode key);

inline constexpr std::string_view QUIT_TITLE = "QUIT?";
inline constexpr std::string_view QUIT_BODY = "Do you really want to quit KESTRUNE?";

// The question over the lobby: "QUIT" quits the way closing the window does (App::RequestQuit),
// "CANCEL" goes back to the lobby.
void AskToQuit(Game& game);

// The topmost open pop-up in the order above, or none.
Element* TopPopup(const Game& game);

}  // namespace kestrune
