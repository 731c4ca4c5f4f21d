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
#include "screens/popups.hpp"
#include "session/game.hpp"

namespace kestrune {

void Game::OnBack() {
    if (!GetSpinCycle().isSpinning) {
        GoLobby();
        return;
    }
    PlaySound(sounds.buttonSound, 1);
    if (gameView == nullptr) return;
    ShowConfirm(*gameView, "BACK TO LOBBY?",
                "Do you really want to stop machine and go back to Lobby?", "TO LOBBY", "CANCEL",
                [this](bool is_leaving) {
                    if (!is_leaving) return;
                    OnHoldButton(false);
                    GoLobby();
                });
}

void Game::GoLobby() {
    PlaySound(sounds.buttonSound, 1);
    // A spin stopped here is not paid: its stake stays taken. The bonus wheel halts with the
    // reels, so a turn left half-way pays nothing and does not turn on when the machine is shown
    // again.
    SpinCycle& cycle = GetSpinCycle();
    GameScreen& screen = GetGameScreen();
    for (auto& machine : screen.reelObject) {
        for (auto& reel : machine) {
            if (Reel* shown = reel.Get()) shown->HaltReel();
        }
    }
    if (Bonus* wheel = screen.bonusObject.Get()) wheel->HaltBonus();
    if (cycle.isSpinning) DropPendingSpin();
    cycle.isSpinning = false;
    // Nothing of the spin's presentation goes on: its paylines stop cycling, and the bonus
    // music, which loops until the payment ends, stops with it.
    cycle.isRunLineEffect = false;
    EndWinPresentation();
    if (bonusSource != nullptr) bonusSource->Stop();
    if (mainView != nullptr) mainView->SetActive(true);
    if (gameView != nullptr) gameView->SetActive(false);
    isPlaying = false;
    if (Number* counter = screen.creditNumber_game.Get()) counter->SetAudio(nullptr);
    if (reelSource != nullptr) reelSource->Stop();
    if (!isNoAD && mainView != nullptr) {
        Element& dimmer = _popups.AddDimmer(*mainView, "", WIN_SIZE);
        dimmer.AddChild(
            _factory.CreateLabel("Loading", BOLD_FONT, "LOADING...", 35, WHITE, {300, 100}));
        ShowInterstitial([loading = Ref<Element>(&dimmer)] {
            if (Element* shown = loading.Get()) shown->Destroy();
        });
    }
    if (isBGM && backgroundSource != nullptr) backgroundSource->Play();
    _app.KeepScreenAwake(false);
}

}  // namespace kestrune
