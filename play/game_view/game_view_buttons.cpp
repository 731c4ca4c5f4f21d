// The game screen's buttons other than spin and bet: each one that opens something over the
// machine first ends auto-spin.
#include <string>

#include "session/game.hpp"

namespace kestrune {

void Game::OnVideoButton(Element& button) {
    OnHoldButton(false);
    PlaySound(sounds.buttonSound, 1);
    ShowRewardedVideo(button, [this](bool is_watched) {
        // A video that failed or was not there pays nothing.
        if (!is_watched || shopView == nullptr) return;
        ShowAlert(*shopView, "FREE CREDITS EARNED",
                  "You earned " + std::to_string(AD_REWARD) + " Free Credits!", "OK",
                  [this] { GetAdReward(); });
    });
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
