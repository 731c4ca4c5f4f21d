// Leaving a machine for the lobby: at once when no spin runs, else after asking.
#include "platform/app/app.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/element.hpp"
#include "platform/ui/label.hpp"
#include "play/bonus_wheel/bonus.hpp"
#include "play/reel/reel.hpp"
#include "play/spin/spin_cycle.hpp"
#include "play/widgets/number.hpp"
#include "screens/game/game_screen.hpp"
#include "screens/lobby/lobby.hpp"
#include "screens/popups.hpp"
#include "session/game.hpp"

namespace kestrune {

void Lobby::OnBack() {
    if (!_game.GetSpinCycle().isSpinning) {
        GoLobby();
        return;
    }
    _game.PlaySound(_game.sounds.buttonSound, 1);
    if (_game.gameView == nullptr) return;
    _game.ShowConfirm(*_game.gameView, "BACK TO LOBBY?",
                      "Do you really want to stop machine and go back to Lobby?", "TO LOBBY",
                      "CANCEL", [this](bool is_leaving) {
                          if (!is_leaving) return;
                          _game.OnHoldButton(false);
                          GoLobby();
                      });
}

void Lobby::GoLobby() {
    Game& game = _game;
    SpinCycle& cycle = game.GetSpinCycle();
    GameScreen& screen = game.GetGameScreen();
    game.PlaySound(game.sounds.buttonSound, 1);
    // A spin stopped here is not paid: its stake stays taken. The bonus wheel halts with the
    // reels, so a turn left half-way pays nothing and does not turn on when the machine is shown
    // again.
    for (auto& machine : screen.reelObject) {
        for (auto& reel : machine) {
            if (Reel* shown = reel.Get()) shown->HaltReel();
        }
    }
    if (Bonus* wheel = screen.bonusObject.Get()) wheel->HaltBonus();
    if (cycle.isSpinning) game.DropPendingSpin();
    cycle.isSpinning = false;
    // Nothing of the spin's presentation goes on: its paylines stop cycling, and the bonus
    // music, which loops until the payment ends, stops with it.
    cycle.isRunLineEffect = false;
    game.EndWinPresentation();
    if (game.bonusSource != nullptr) game.bonusSource->Stop();
    if (game.mainView != nullptr) game.mainView->SetActive(true);
    if (game.gameView != nullptr) game.gameView->SetActive(false);
    game.isPlaying = false;
    if (Number* counter = screen.creditNumber_game.Get()) counter->SetAudio(nullptr);
    if (game.reelSource != nullptr) game.reelSource->Stop();
    if (!game.isNoAD && game.mainView != nullptr) {
        Element& dimmer = game.GetPopups().AddDimmer(*game.mainView, "", game.WIN_SIZE);
        dimmer.AddChild(
            game.Factory().CreateLabel("Loading", BOLD_FONT, "LOADING...", 35, WHITE, {300, 100}));
        game.ShowInterstitial([loading = Ref<Element>(&dimmer)] {
            if (Element* shown = loading.Get()) shown->Destroy();
        });
    }
    if (game.isBGM && game.backgroundSource != nullptr) game.backgroundSource->Play();
    game.GetApp().KeepScreenAwake(false);
}

}  // namespace kestrune
