#pragma once

namespace kestrune {

class Game;

// The VIP screen (the player's rank, the next one and every rank's benefits) and the VIP offer
// for a player without a rank, on the shop layer. Only one VIP screen is ever open.
class VIPScreens {
  public:
    explicit VIPScreens(Game& game) : _game(game) {}
    VIPScreens(const VIPScreens&) = delete;
    VIPScreens& operator=(const VIPScreens&) = delete;

    void ShowVIP();
    // What the first rank adds, and pack 4 bought straight from here.
    void ShowVIPPromotion();

    bool isVIPView = false;  // the VIP screen is there: set when built, cleared when it goes

  private:
    Game& _game;
};

}  // namespace kestrune
