#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "services/game_services/game_service_ids.hpp"

namespace kestrune {

class Game;
class GameServices;

// The controller's game services: the silent sign-in when the controller is made, the
// leaderboard and achievements buttons, and the reports after each winning spin. The controller
// keeps the operations other parts call and forwards them here. Without a service nobody signs
// in and nothing is reported. Main thread only.
class PlayerServices {
  public:
    PlayerServices(Game& game, GameServices* services);

    void SignInSilently();
    void OnLeaderBoard();
    void OnAchievement();
    // After a paid spin: the total won to the leaderboard and each special win kind of every
    // reel set to its achievement (once per reel set that shows it), when the player is signed
    // in.
    void ReportSpinResult(int64_t win_all);

    // The achievement of each special win kind: entry k for the kind k + 1.
    std::array<std::string_view, ACHIEVEMENT_COUNT> achievementID = ACHIEVEMENT_IDS;

  private:
    Game& _game;
    GameServices* _game_services = nullptr;
};

}  // namespace kestrune
