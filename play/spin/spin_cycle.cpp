// One spin, from the press of the spin button to its result: accepting it and taking the stake,
// drawing the outcome, starting the reels in a stagger, chaining their stop orders, the stop
// bookkeeping, the nudges, and the three ends of a spin.
#include "play/spin/spin_cycle.hpp"

#include <algorithm>

#include "engine/spin_outcome.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "play/game_view/game_layout.hpp"
#include "play/game_view/game_screen_elements.hpp"
#include "play/game_view/layout_elements.hpp"
#include "play/reel/reel.hpp"
#include "play/spin/spin_rules.hpp"
#include "play/widgets/game_time.hpp"
#include "play/widgets/number.hpp"
#include "play/widgets/number_format.hpp"
#include "play/widgets/sprite_animation.hpp"
#include "play/widgets/text_animation.hpp"
#include "play/win_presentation/win_presentation.hpp"
#include "session/game.hpp"
#include "session/game_random.hpp"
#include "session/state/player_wallet.hpp"

namespace kestrune {

// The game's spin is compiled once, apart from the controller (session/game_outcome.cpp).
extern template Luck DrawOutcome(MachineTables&, SpinState&, const SpinInputs&, GameRandom&);

namespace {

bool IsReelCode(const MachineTables& tables, ReelCode code) {
    return code.machine >= 0 && code.machine < std::min(tables.MACHINE, MAX_MACHINES) &&
           code.reel >= 0 && code.reel < REELS;
}

}  // namespace

void Game::StartControllerSequence(Sequence sequence) {
    GetStage().StartSequence(std::move(sequence));
}

// The controller's operations of the spin cycle, and its spin count for the dialogs, forwarded.
int32_t Game::SpinCount() const {
    return _spin_cycle->spin_count;
}
void Game::OnSpin() {
    _spin_cycle->OnSpin();
}
void Game::OnHoldButton(bool held) {
    _spin_cycle->OnHoldButton(held);
}
void Game::StartSpin() {
    _spin_cycle->StartSpin();
}
void Game::SpinReels() {
    _spin_cycle->SpinReels();
}
void Game::OnReelBroke(ReelCode code) {
    _spin_cycle->OnReelBroke(code);
}
void Game::OnReelStopped(ReelCode code) {
    _spin_cycle->OnReelStopped(code);
}
void Game::OnReelAdjusted(ReelCode code) {
    _spin_cycle->OnReelAdjusted(code);
}
Sequence Game::AdjustReel(int32_t machine, int32_t reel) {
    return _spin_cycle->AdjustReel(machine, reel);
}
void Game::StopSpin() {
    _spin_cycle->StopSpin();
}
void Game::UpdateResult() {
    _spin_cycle->UpdateResult();
}
void Game::OnBetPlus() {
    _spin_cycle->OnBetPlus();
}
void Game::OnBetMinus() {
    _spin_cycle->OnBetMinus();
}
Sequence Game::StartBonusSpin() {
    return _spin_cycle->StartBonusSpin();
}
void Game::OnBonusStopped() {
    _spin_cycle->OnBonusStopped();
}

int32_t SpinCycle::CurrentBet() {
    _bet_index = BetIndexOnLadder(_bet_index);
    return BET[static_cast<std::size_t>(_bet_index)];
}

void SpinCycle::OnSpin() {
    StartSpin();
}

void SpinCycle::StartSpin() {
    // A spin needs its reels on screen to come to an end.
    if (isSpinning || !_game.isPlaying) return;
    if (_game.isSound) {
        if (_game.audioSource != nullptr) _game.audioSource->Stop();
        if (_game.bonusSource != nullptr) _game.bonusSource->Stop();
    }
    _game.PlaySound(_game.sounds.buttonSound, 1);
    const int32_t bet = CurrentBet();
    MachineTables& tables = _game.tables;
    SpinState& spin = _game.spin;
    GameScreenElements& screen = _game.GetGameScreenElements();
    const int64_t stake = Stake(bet, tables.MACHINE);
    if (!CanPay(_game.Credit(), stake)) {
        _game.ShowFree();
        OnHoldButton(false);
        return;
    }

    // A count-up left over from a spin paid while the player was in the lobby belongs to no
    // spin now; it goes before this spin sets the display.
    if (Number* counter = screen.creditNumber_game.Get()) counter->RunPendingCompletion();
    ++_spin_number;
    spin.isBonusAvailable = false;
    isSpinning = true;
    spin_count = _game.StoredSpinCount();
    spin._win = 0;
    // The stake is saved once the outcome is drawn, with what the spin will pay.
    _game.wallet.ChangeCredit(CreditEvent::SpinStarted, -stake);
    spin.win_type_name = Types::none;
    spin.identicals.Clear();
    if (Label* label = screen.winNumber.Get()) {
        label->text = FormatNumber(spin._win);
        if (auto* blink = label->GetElement().GetComponent<TextAnimation>()) {
            blink->PauseBlink(0, 1);
        }
    }
    if (tables._theme == Theme::bigbonus) {
        if (Image* fade = screen.bonusFade.Get()) fade->color = ToColor(GameLayout::WHEEL_DIMMED);
        if (SpriteAnimation* frame = screen.bonusEffect.Get()) frame->Stop(false);
    }

    const SpinInputs inputs{.credit = _game.Credit(),
                            .bet = bet,
                            .spin_count = spin_count,
                            .theme_spin_count = tables._theme == Theme::bigbonus
                                                    ? _game.StoredThemeSpinCount(Theme::bigbonus)
                                                    : 0};
    DrawOutcome(tables, spin, inputs, _game.Random());
    _game.SaveSpinStake();
    SpinReels();
}

void SpinCycle::SpinReels() {
    const GameSounds& sounds = _game.sounds;
    if (_game.isSound && !sounds.reelSound.empty()) {
        const auto pick = static_cast<std::size_t>(
            _game.Random().Range(0, static_cast<int32_t>(sounds.reelSound.size())));
        if (_game.reelSource != nullptr) {
            _game.reelSource->clip = sounds.reelSound[pick];
            _game.reelSource->Play();
        }
    }
    const GameScreenElements& screen = _game.GetGameScreenElements();
    const int32_t machines = std::min(_game.tables.MACHINE, MAX_MACHINES);
    for (int32_t j = 0; j < machines; ++j) {
        const auto m = static_cast<std::size_t>(j);
        for (std::size_t r = 0; r < REELS; ++r) {
            if (Reel* reel = screen.reelObject[m][r].Get()) {
                reel->SpinReel(static_cast<float>(r) * REEL_START_GAP);
            }
            status_reel[m][r] = 1;
        }
        status_machine[m] = 1;
        // Every machine draws its own first stop time.
        const int32_t k = _game.Random().Range(20, 30);
        if (Reel* first = screen.reelObject[m][0].Get()) {
            first->StopReel(FirstStopDelay(k), _game.spin.reel_index[m][0]);
        }
    }
}

void SpinCycle::OnReelBroke(ReelCode code) {
    if (!IsReelCode(_game.tables, code) || code.reel >= REELS - 1) return;
    const int32_t a = _game.Random().Range(5, 8);
    const auto m = static_cast<std::size_t>(code.machine);
    const auto next = static_cast<std::size_t>(code.reel + 1);
    if (Reel* reel = _game.GetGameScreenElements().reelObject[m][next].Get()) {
        reel->StopReel(NextStopDelay(code.steps, a), _game.spin.reel_index[m][next]);
    }
}

void SpinCycle::OnReelStopped(ReelCode code) {
    if (!IsReelCode(_game.tables, code)) return;
    if (_game.isPlaying) _game.PlaySound(_game.sounds.stopSound, 1);
    const auto m = static_cast<std::size_t>(code.machine);
    status_reel[m][static_cast<std::size_t>(code.reel)] = 0;
    if (std::ranges::any_of(status_reel[m], [](int32_t s) { return s == 1; })) return;
    status_machine[m] = 0;
    const int32_t machines = std::min(_game.tables.MACHINE, MAX_MACHINES);
    for (int32_t j = 0; j < machines; ++j) {
        if (status_machine[static_cast<std::size_t>(j)] == 1) return;
    }
    // The reel sound goes on while any machine of the four-machine theme still spins.
    if (_game.isSound && _game.reelSource != nullptr) _game.reelSource->Stop();
    _game.StartControllerSequence(AdjustReel(code.machine, 0));
}

Sequence SpinCycle::AdjustReel(int32_t machine, int32_t reel) {
    if (reel >= _game.tables.REEL_SIZE || reel >= REELS) {
        StopSpin();
        co_return;
    }
    const auto m = static_cast<std::size_t>(machine);
    const auto r = static_cast<std::size_t>(reel);
    const int32_t adjust = _game.spin.reel_adjust[m][r];
    Reel* shown = _game.GetGameScreenElements().reelObject[m][r].Get();
    if (adjust == 0 || shown == nullptr) {
        const uint64_t settling_spin = _spin_number;
        co_await WaitGameSeconds(NO_ADJUST_PAUSE);
        // A spin left in this pause and followed by another one at once ends with the new one.
        if (settling_spin != _spin_number) co_return;
        _game.StartControllerSequence(AdjustReel(machine, reel + 1));
        co_return;
    }
    if (_game.isPlaying) _game.PlaySound(_game.sounds.adjustSound, 1);
    // The slide reports to OnReelAdjusted, which walks on to the next reel.
    shown->StartAdjust(adjust);
}

void SpinCycle::OnReelAdjusted(ReelCode code) {
    if (!IsReelCode(_game.tables, code)) return;
    _game.StartControllerSequence(AdjustReel(code.machine, code.reel + 1));
}

void SpinCycle::StopSpin() {
    const SpinState& spin = _game.spin;
    // The player went back to the lobby in the pauses after the last reel: the result is paid,
    // but nothing of it is shown or heard any more, and a bonus wheel cannot turn for it.
    if (!isSpinning) {
        if (!spin.isBonusAvailable) UpdateResult();
        return;
    }
    if (spin._win == 0) {
        isSpinning = false;
        UpdateResult();
        if (isAuto) StartSpin();
        return;
    }
    // A win keeps the spin running until its count-up is complete.
    isRunLineEffect = true;
    WinPresentation& presentation = _game.GetWinPresentation();
    presentation.StartWinEffects();
    if (spin.isBonusAvailable) {
        presentation.RunBonusAnnouncement();
        isBonusReadyToSpin = true;
        _game.StartControllerSequence(StartBonusSpin());
        return;
    }
    if (_game.isPlaying) _game.PlaySound(_game.sounds.winSound, 0.3f);
    UpdateResult();
    presentation.ShowWinBanner();
}

}  // namespace kestrune
