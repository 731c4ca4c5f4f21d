// Paying a spin: the win into the credits, the count-up of the game screen's credit display,
// the stored counters, the report to the game services, and the end of the spin when the
// count-up is complete.
#include "platform/audio/audio_source.hpp"
#include "platform/core/element.hpp"
#include "platform/ui/label.hpp"
#include "play/bonus_wheel/bonus.hpp"
#include "play/game_view/game_screen_elements.hpp"
#include "play/spin/spin_cycle.hpp"
#include "play/spin/spin_rules.hpp"
#include "play/widgets/number.hpp"
#include "play/widgets/number_format.hpp"
#include "play/widgets/text_animation.hpp"
#include "session/game.hpp"

namespace kestrune {

void SpinCycle::UpdateResult() {
    // The credits (saved) and the stored counters, in one batch of the store. The lobby's, the
    // shop's and the free-credits screen's displays show the new total at once.
    const int64_t win_all = _game.PaySpinResult();
    const GameScreenElements& screen = _game.GetGameScreenElements();
    const SpinState& spin = _game.spin;

    // The game screen counts up to it; the spin ends when the count-up is complete.
    const uint64_t paid_spin = _spin_number;
    Number* counter = screen.creditNumber_game.Get();
    if (counter != nullptr) {
        counter->SetNumberWithAnimation(_game.Credit(), [this, paid_spin] {
            if (paid_spin == _spin_number) OnCountUpDone();
        });
    }

    if (Label* label = screen.winNumber.Get()) {
        label->text = FormatNumber(spin._win);
        if (auto* blink = label->GetElement().GetComponent<TextAnimation>()) {
            blink->PauseBlink(0, 1);
        }
    }

    if (spin._win > 0) _game.ReportSpinResult(win_all);

    // A win that has nothing to count up on (no game screen, or a display already showing the
    // total) ends its spin now rather than never.
    if (spin._win > 0 && (counter == nullptr || !counter->HasPendingCompletion())) {
        if (counter != nullptr) counter->SetNumberWithAnimation(_game.Credit(), nullptr);
        OnCountUpDone();
    }
}

void SpinCycle::OnCountUpDone() {
    // The player left for the lobby during the payment: the spin is over already, and so is
    // the cycling of its paylines.
    if (!isSpinning) {
        isRunLineEffect = false;
        return;
    }
    isSpinning = false;
    isRunLineEffect = false;
    if (_game.tables._theme == Theme::bigbonus) {
        if (Bonus* wheel = _game.GetGameScreenElements().bonusObject.Get()) wheel->StopEffect(0);
    }
    if (_game.bonusSource != nullptr) _game.bonusSource->Stop();

    const int32_t n = _game.Random().Range(0, 100);
    if (IsReviewAsked(n, _game.isReview, spin_count, _game.spin._win, CurrentBet())) {
        if (_game.gameView != nullptr) _game.ShowReviewAlert(*_game.gameView, true);
        OnHoldButton(false);
        return;
    }
    if (isAuto) StartSpin();
}

}  // namespace kestrune
