// The bonus wheel's turn on the bonus machine: announced by StopSpin, spun after a pause, and
// the spin's win (which already holds the wheel's multiplier) paid when the wheel rests.
#include "platform/audio/audio_source.hpp"
#include "play/bonus_wheel/bonus.hpp"
#include "play/widgets/game_time.hpp"
#include "play/win_presentation/win_rules.hpp"
#include "session/game.hpp"

namespace kestrune {

Sequence Game::StartBonusSpin() {
    if (isPlaying) PlaySound(sounds.buttonSound, 1);
    if (!isBonusReadyToSpin) co_return;
    if (isSound && isPlaying && reelSource != nullptr) {
        reelSource->clip = sounds.bonusSound;
        reelSource->Play();
        if (bonusSource != nullptr) bonusSource->volume = 0.3f;
    }
    isBonusReadyToSpin = false;
    const uint64_t turning_spin = _spin_number;
    co_await WaitGameSeconds(1.5f);
    // A spin left for the lobby during the pause is over, unpaid, and its wheel stays still.
    if (!isSpinning || turning_spin != _spin_number) co_return;
    if (Bonus* wheel = bonusObject.Get()) {
        wheel->SpinBonus(Random().Real(2, 5), spin.bonus_index, [this] { OnBonusStopped(); });
    } else {
        // No wheel to turn: the win is paid at once, so that the spin still ends.
        OnBonusStopped();
    }
}

void Game::OnBonusStopped() {
    if (isSound && isPlaying && reelSource != nullptr) reelSource->Stop();
    // The value in the centre stays lit until the count-up of the win is complete.
    if (Bonus* wheel = bonusObject.Get()) wheel->RunEffect(0);
    if (isPlaying) PlaySound(sounds.bonusStopSound, 1);
    UpdateResult();
    const auto index = static_cast<std::size_t>(spin.bonus_index);
    if (index < tables.BONUS.size()) PopBanner(BonusBannerSprite(tables.BONUS[index]));
}

}  // namespace kestrune
