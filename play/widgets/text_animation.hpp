#pragma once

#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/graphic.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"

namespace kestrune {

// Blinks a label's opacity between `blinkingMinAlpha` and full on the app clock, so every
// label blinking at the same speed is in step, also after being hidden for a while.
class TextAnimation : public Component {
  public:
    using Component::Component;
    std::string_view Kind() const override { return "TextAnimation"; }

    void StartBlink(Graphic& text, float speed, float min_alpha);
    // After `delay` seconds (0: the next frame) the blinking stops and the label, if it still
    // exists, takes opacity `alpha`.
    void PauseBlink(float delay, float alpha);

    void Update(float dt) override;

    bool isBlinking = false;
    float blinkingSpeed = 1;
    float blinkingMinAlpha = 0;
    Ref<Graphic> outputText;

  private:
    Sequence Pause(float delay, float alpha);
};

}  // namespace kestrune
