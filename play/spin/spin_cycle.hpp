#pragma once

#include <array>
#include <cstdint>

#include "engine/machine_tables.hpp"
#include "platform/core/sequence.hpp"
#include "play/reel/reel_listener.hpp"

namespace kestrune {

class Game;

// The spin cycle of the machine on screen: the press of the spin button, the stake, the
// outcome, the reels' stagger and stop chain, the nudges, the payment with its count-up, the
// bonus wheel's turn, auto-spin and the bet ladder. It hears the reels' milestones. Its
// decisions are the free functions of spin_rules; what it shows is the game screen's.
class SpinCycle final : public ReelListener {
  public:
    explicit SpinCycle(Game& game) : _game(game) {}
    SpinCycle(const SpinCycle&) = delete;
    SpinCycle& operator=(const SpinCycle&) = delete;

    bool isSpinning = false;
    bool isAuto = false;
    bool isRunLineEffect = false;
    bool isBonusReadyToSpin = false;
    int32_t spin_count = 0;
    std::array<std::array<int32_t, REELS>, MAX_MACHINES> status_reel{};
    std::array<int32_t, MAX_MACHINES> status_machine{};

    // The step of the bet ladder the player plays (stored "BetIndex").
    int32_t BetIndex() const { return _bet_index; }
    void SetBetIndex(int32_t index) { _bet_index = index; }
    // The number of the last accepted spin; each one has its own, so that a completion left
    // over from an earlier spin never ends a later one.
    uint64_t SpinNumber() const { return _spin_number; }

    void OnSpin();
    void OnHoldButton(bool held);
    void StartSpin();
    void SpinReels();
    void OnReelBroke(ReelCode code) override;
    void OnReelStopped(ReelCode code) override;
    void OnReelAdjusted(ReelCode code) override;
    Sequence AdjustReel(int32_t machine, int32_t reel);
    void StopSpin();
    void UpdateResult();
    void OnBetPlus();
    void OnBetMinus();
    Sequence StartBonusSpin();
    void OnBonusStopped();

    // One machine's stake, BET[BetIndex()]; a bet index that is not on the ladder (a damaged
    // stored value) is first put back on its lowest step.
    int32_t CurrentBet();

  private:
    void StepBet(int32_t step);
    // The completion of the game screen's count-up of a win: the spin ends there.
    void OnCountUpDone();

    Game& _game;
    int32_t _bet_index = 0;
    uint64_t _spin_number = 0;
};

}  // namespace kestrune
