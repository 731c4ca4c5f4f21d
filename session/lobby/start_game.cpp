// Opening a machine from the lobby (or straight from the command line).
#include "platform/audio/audio_source.hpp"
#include "platform/core/element.hpp"
#include "play/widgets/number.hpp"
#include "screens/game/game_screen.hpp"
#include "session/game.hpp"

namespace kestrune {

void Game::StartGame(Theme theme) {
    PlaySound(sounds.themeSound, 1);
    // The machine last opened keeps its screen as it was left.
    if (theme != tables._theme) SetTheme(theme);
    if (backgroundSource != nullptr) backgroundSource->Stop();
    if (gameView != nullptr) gameView->SetActive(true);
    if (mainView != nullptr) mainView->SetActive(false);
    isPlaying = true;
    if (Number* counter = GetGameScreen().creditNumber_game.Get()) {
        counter->SetAudio([this] { PlaySound(sounds.creditSound, 1); });
    }
}

}  // namespace kestrune
