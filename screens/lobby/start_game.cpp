// Opening a machine from the lobby (or straight from the command line).
#include "platform/audio/audio_source.hpp"
#include "platform/core/element.hpp"
#include "play/widgets/number.hpp"
#include "screens/game/game_screen.hpp"
#include "screens/lobby/lobby.hpp"
#include "session/game.hpp"

namespace kestrune {

void Lobby::StartGame(Theme theme) {
    Game& game = _game;
    game.PlaySound(game.sounds.themeSound, 1);
    // The machine last opened keeps its screen as it was left.
    if (theme != game.tables._theme) game.SetTheme(theme);
    if (game.backgroundSource != nullptr) game.backgroundSource->Stop();
    if (game.gameView != nullptr) game.gameView->SetActive(true);
    if (game.mainView != nullptr) game.mainView->SetActive(false);
    game.isPlaying = true;
    if (Number* counter = game.GetGameScreen().creditNumber_game.Get()) {
        counter->SetAudio([this] { _game.PlaySound(_game.sounds.creditSound, 1); });
    }
}

}  // namespace kestrune
