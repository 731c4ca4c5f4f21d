#pragma once

#include <array>
#include <vector>

#include "engine/machine_tables.hpp"
#include "platform/core/ref.hpp"

namespace kestrune {

class Bonus;
class Button;
class ButtonController;
class Effect;
class Image;
class Label;
class Number;
class Reel;
class SpriteAnimation;

// The elements of the game screen that the spin cycle and the win presentation drive: the
// credit display, the reels with their flash frames and payline images, the bonus wheel, the
// bet and win displays and the buttons. The game screen (screens/game/) builds them; each reads
// as absent once its screen is gone.
struct GameScreenElements {
    Ref<Number> creditNumber_game;
    std::array<std::array<Ref<Reel>, REELS>, MAX_MACHINES> reelObject;
    std::array<std::array<Ref<Effect>, REELS>, MAX_MACHINES> reelEffect;
    std::array<std::vector<Ref<Image>>, MAX_MACHINES> paylineImages;
    Ref<Bonus> bonusObject;
    Ref<Image> bonusFade;
    Ref<SpriteAnimation> bonusEffect;
    Ref<Label> betNumber;
    Ref<Label> winNumber;
    Ref<ButtonController> spinButton;
    Ref<ButtonController> vipObject_game;
    // The bet buttons, which the keyboard presses as a tap would.
    Ref<Button> betPlusButton;
    Ref<Button> betMinusButton;
};

}  // namespace kestrune
