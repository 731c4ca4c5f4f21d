#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/sequence.hpp"

namespace kestrune {

class Game;

// How a won spin is shown on the game screen: the winning machines' frames flash, their
// winning paylines are lit one after another with their symbols pulsing, and a banner pops
// over the screen (or, when the bonus wheel turns, the bonus announcement). Which banner and
// whether the frames flash are decided in win_rules.
class WinPresentation final {
  public:
    explicit WinPresentation(Game& game) : _game(game) {}
    WinPresentation(const WinPresentation&) = delete;
    WinPresentation& operator=(const WinPresentation&) = delete;

    // The frames' flashes, the winning paylines' cycles and the banner or the bonus
    // announcement of a spin that won (from StopSpin).
    void StartWinEffects();
    void RunBonusAnnouncement();
    void ShowWinBanner();
    // A banner popped over the game screen for two seconds.
    void PopBanner(std::string_view sprite);
    // Leaving the machine: its banners go and its screen looks as when it was built (the win
    // display steady, the wheel dimmed and resting, no frame, payline or symbol lit).
    void EndWinPresentation();
    Sequence RunLineEffect(int32_t machine, int32_t payline);

  private:
    Game& _game;
};

}  // namespace kestrune
