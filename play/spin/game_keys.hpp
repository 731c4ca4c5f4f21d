#pragma once

#include <string_view>

#include <SDL.h>

#include "platform/core/component.hpp"

namespace kestrune {

class Game;

// The desktop's keys on the game screen, as taps on its buttons: Space spins and, held for
// 1.5 s, turns auto-spin on (a shorter press turns it off), as holding the spin button does;
// Up or + raises the bet, Down or - lowers it. A key acts only while a tap on its button would
// reach the button: never in the lobby, never through a pop-up. Left and Right are the lobby's.
// Lives on the stage's root; counts the hold by the frame time.
class GameKeys : public Component {
  public:
    GameKeys(Element& element, Game& game) : Component(element), _game(game) {}
    std::string_view Kind() const override { return "GameKeys"; }

    // Each returns whether the key was one of the game screen's and acted.
    bool OnKeyDown(SDL_Keycode key);
    bool OnKeyUp(SDL_Keycode key);

    void Update(float dt) override;

  private:
    Game& _game;
    bool _is_space_held = false;
    float _held_seconds = 0;
};

}  // namespace kestrune
