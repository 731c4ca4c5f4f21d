// The game screen's buttons other than spin and bet: each one that opens something over the
// machine first ends auto-spin.
#include "session/game.hpp"

namespace kestrune {

void Game::OnVideoButton(Element& button) {
    OnHoldButton(false);
    PlaySound(sounds.buttonSound, 1);
    ShowRewardedVideo(button, [this](bool is_watched) { OnFreeCoinsVideoDone(is_watched); });
}

void Game::OnShopButton() {
    OnHoldButton(false);
    PlaySound(sounds.buttonSound, 1);
    ShowShop();
}

void Game::OnPaytableButton(Theme theme) {
    PlaySound(sounds.buttonSound, 1);
    ShowPaytable(theme);
    OnHoldButton(false);
}

void Game::OnVIPCard() {
    PlaySound(sounds.buttonSound, 1);
    OnHoldButton(false);
    if (Rank() == 0) {
        ShowVIPPromotion();
    } else {
        ShowVIP();
    }
}

}  // namespace kestrune
