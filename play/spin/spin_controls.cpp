// Auto-spin and the bet buttons.
#include "platform/app/app.hpp"
#include "platform/ui/label.hpp"
#include "play/game_view/game_screen_elements.hpp"
#include "play/spin/spin_cycle.hpp"
#include "play/spin/spin_rules.hpp"
#include "play/widgets/number_format.hpp"
#include "screens/button_controller.hpp"
#include "session/game.hpp"

namespace kestrune {

void SpinCycle::OnHoldButton(bool held) {
    ButtonController* button = _game.GetGameScreenElements().spinButton.Get();
    if (held && !isAuto) {
        isAuto = true;
        if (button != nullptr) {
            button->SetButtonImage("Images/bt_spin_auto", "Images/bt_spin_auto_on");
        }
        // The screen stays lit while the machine plays by itself.
        _game.GetApp().KeepScreenAwake(true);
        // A spin under way goes on into auto-spin; otherwise the first one starts now.
        if (isSpinning) {
            _game.PlaySound(_game.sounds.buttonSound, 1);
        } else {
            StartSpin();
        }
        return;
    }
    if (!isAuto) return;
    isAuto = false;
    if (button != nullptr) {
        button->SetButtonImage("Images/bt_spin", "Images/bt_spin_on");
    }
    _game.GetApp().KeepScreenAwake(false);
}

void SpinCycle::OnBetPlus() {
    StepBet(+1);
}

void SpinCycle::OnBetMinus() {
    StepBet(-1);
}

void SpinCycle::StepBet(int32_t step) {
    if (isSpinning) return;
    _game.PlaySound(_game.sounds.buttonSound, 1);
    _bet_index = StepBetIndex(_bet_index, step);
    if (Label* label = _game.GetGameScreenElements().betNumber.Get()) {
        label->text = FormatNumber(CurrentBet());
    }
    _game.StoreBetIndex();
}

}  // namespace kestrune
