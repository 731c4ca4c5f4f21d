// The game screen's buttons other than spin and bet: each one that opens something over the
// machine first ends auto-spin.
#include "engine/theme.hpp"
#include "screens/game/game_screen.hpp"
#include "session/game.hpp"

namespace kestrune {

void GameScreen::OnVideoButton(Element& button) {
    _game.OnHoldButton(false);
    _game.PlaySound(_game.sounds.buttonSound, 1);
    _game.ShowRewardedVideo(button,
                            [this](bool is_watched) { _game.OnFreeCoinsVideoDone(is_watched); });
}

void GameScreen::OnShopButton() {
    _game.OnHoldButton(false);
    _game.PlaySound(_game.sounds.buttonSound, 1);
    _game.ShowShop();
}

void GameScreen::OnPaytableButton(Theme theme) {
    _game.PlaySound(_game.sounds.buttonSound, 1);
    _game.ShowPaytable(theme);
    _game.OnHoldButton(false);
}

void GameScreen::OnVIPCard() {
    _game.PlaySound(_game.sounds.buttonSound, 1);
    _game.OnHoldButton(false);
    if (_game.Rank() == 0) {
        _game.ShowVIPPromotion();
    } else {
        _game.ShowVIP();
    }
}

}  // namespace kestrune
