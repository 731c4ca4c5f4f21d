#pragma once

#include "engine/theme.hpp"
#include "play/game_view/game_screen_elements.hpp"

namespace kestrune {

class Element;
class Game;

// The game screen of one machine in "GameView", built from the game-screen layout, and its
// buttons other than spin and bet (each one that opens something over the machine first ends
// auto-spin). Its elements are the ones the spin cycle and the win presentation drive.
class GameScreen final : public GameScreenElements {
  public:
    explicit GameScreen(Game& game) : _game(game) {}
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    void InitGameView(Theme theme);

    void OnVideoButton(Element& button);
    void OnShopButton();
    void OnPaytableButton(Theme theme);
    void OnVIPCard();

  private:
    Game& _game;
};

}  // namespace kestrune
