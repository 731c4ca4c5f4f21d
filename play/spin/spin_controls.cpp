// Auto-spin and the bet buttons.
#include "platform/app/app.hpp"
#include "platform/ui/label.hpp"
#include "play/spin/spin_rules.hpp"
#include "play/widgets/number_format.hpp"
#include "screens/button_controller.hpp"
#include "session/game.hpp"

namespace kestrune {

void Game::OnHoldButton(bool held) {
    if (held && !isAuto) {
        isAuto = true;
        if (ButtonController* button = spinButton.Get()) {
            button->SetButtonImage("Images/bt_spin_auto", "Images/bt_spin_auto_on");
        }
        // The screen stays lit while the machine plays by itself.
        GetApp().KeepScreenAwake(true);
        // A spin under way goes on into auto-spin; otherwise the first one starts now.
        if (isSpinning) {
            PlaySound(sounds.buttonSound, 1);
        } else {
            StartSpin();
        }
        return;
    }
    if (!isAuto) return;
    isAuto = false;
    if (ButtonController* button = spinButton.Get()) {
        button->SetButtonImage("Images/bt_spin", "Images/bt_spin_on");
    }
    GetApp().KeepScreenAwake(false);
}

void Game::OnBetPlus() {
    StepBet(+1);
}

void Game::OnBetMinus() {
    StepBet(-1);
}

void Game::StepBet(int32_t step) {
    if (isSpinning) return;
    PlaySound(sounds.buttonSound, 1);
    _bet_index = StepBetIndex(_bet_index, step);
    if (Label* label = betNumber.Get()) label->text = FormatNumber(CurrentBet());
    StoreBetIndex();
}

}  // namespace kestrune
