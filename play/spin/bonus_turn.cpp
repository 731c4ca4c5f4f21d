// The bonus wheel's turn on the bonus machine: announced by StopSpin, spun after a pause, and
// the spin's win (which already holds the wheel's multiplier) paid when the wheel rests.
#include "platform/audio/audio_source.hpp"
#include "play/bonus_wheel/bonus.hpp"
#include "play/game_view/game_screen_elements.hpp"
#include "play/spin/spin_cycle.hpp"
#include "play/widgets/game_time.hpp"
#include "play/win_presentation/win_presentation.hpp"
#include "play/win_presentation/win_rules.hpp"
#include "session/game.hpp"

namespace kestrune {

Sequence SpinCycle::StartBonusSpin() {
    if (_game.isPlaying) _game.PlaySound(_game.sounds.buttonSound, 1);
    if (!isBonusReadyToSpin) co_return;
    AudioSource* reel_source = _game.reelSource;
    if (_game.isSound && _game.isPlaying && reel_source != nullptr) {
        reel_source->clip = _game.sounds.bonusSound;
        reel_source->Play();
        if (_game.bonusSource != nullptr) _game.bonusSource->volume = 0.3f;
    }
    isBonusReadyToSpin = false;
    const uint64_t turning_spin = _spin_number;
    co_await WaitGameSeconds(1.5f);
    // A spin left for the lobby during the pause is over, unpaid, and its wheel stays still.
    if (!isSpinning || turning_spin != _spin_number) co_return;
    if (Bonus* wheel = _game.GetGameScreenElements().bonusObject.Get()) {
        wheel->SpinBonus(_game.Random().Real(2, 5), _game.spin.bonus_index,
                         [this] { OnBonusStopped(); });
    } else {
        // No wheel to turn: the win is paid at once, so that the spin still ends.
        OnBonusStopped();
    }
}

void SpinCycle::OnBonusStopped() {
    if (_game.isSound && _game.isPlaying && _game.reelSource != nullptr) _game.reelSource->Stop();
    // The value in the centre stays lit until the count-up of the win is complete.
    if (Bonus* wheel = _game.GetGameScreenElements().bonusObject.Get()) wheel->RunEffect(0);
    if (_game.isPlaying) _game.PlaySound(_game.sounds.bonusStopSound, 1);
    UpdateResult();
    const auto index = static_cast<std::size_t>(_game.spin.bonus_index);
    const auto& bonus = _game.tables.BONUS;
    if (index < bonus.size()) _game.GetWinPresentation().PopBanner(BonusBannerSprite(bonus[index]));
}

}  // namespace kestrune
