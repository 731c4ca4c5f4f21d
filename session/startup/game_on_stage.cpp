/*
 * Puts the game and its two key components on the stage's root and points the app's callbacks at
 * them. The callbacks hold plain references, so they are good only while the root keeps those
 * components. A pressed key is offered to the focus first, then to the game screen's keys and the
 * lobby's.
 */
#include "session/startup/game_on_stage.hpp"

#include "platform/app/app.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "play/spin/game_keys.hpp"
#include "session/lobby/focus_keys.hpp"
#include "session/lobby/lobby_keys.hpp"

namespace kestrune {

Game& AddGameToStage(App& app, GameContext context) {
    Element& root = app.GetStage().Root();
    Game& game = root.AddComponent<Game>(std::move(context));
    app.on_background = [&game] { game.OnBackground(); };
    app.on_foreground = [&game] { game.OnForeground(); };
    // Closing the window is leaving too: the reminders count from it.
    app.on_quit = [&game] { game.OnBackground(); };
    app.on_geometry_changed = [&game](const ScreenGeometry& geometry) {
        game.OnGeometryChanged(geometry);
    };
    GameKeys& game_keys = root.AddComponent<GameKeys>(game);
    FocusKeys& focus_keys = root.AddComponent<FocusKeys>(game);
    app.on_key = [&game, &game_keys, &focus_keys](SDL_Keycode key) {
        // A key the focus took stops here, or one Enter could act both there and in the lobby.
        if (focus_keys.OnKeyDown(key, SDL_GetModState())) return;
        game_keys.OnKeyDown(key);
        HandleLobbyKey(game, key);
    };
    app.Input().on_press = [&focus_keys] { focus_keys.OnPointerPress(); };
    // The release comes here even when the focus took the press.
    app.on_key_up = [&game_keys](SDL_Keycode key) { game_keys.OnKeyUp(key); };
    return game;
}

}  // namespace kestrune
