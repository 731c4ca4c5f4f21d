/*
 * Computes a text's opacity from the stage clock and a triangle wave, with no phase kept between
 * frames. StartBlink sets the values Update reads; PauseBlink starts a sequence that later clears
 * the flag and sets the final opacity.
 */
#include "play/widgets/text_animation.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "play/widgets/game_time.hpp"
#include "play/widgets/triangle_wave.hpp"

namespace kestrune {

void TextAnimation::StartBlink(Graphic& text, float speed, float min_alpha) {
    outputText = &text;
    blinkingSpeed = speed;
    blinkingMinAlpha = std::clamp(min_alpha, 0.0f, 1.0f);
    isBlinking = true;
}

void TextAnimation::PauseBlink(float delay, float alpha) {
    GetElement().StartSequence(Pause(delay, alpha));
}

Sequence TextAnimation::Pause(float delay, float alpha) {
    co_await WaitGameSeconds(delay);
    isBlinking = false;
    if (Graphic* text = outputText.Get()) text->color.a = alpha;
}

void TextAnimation::Update(float) {
    Graphic* text = outputText.Get();
    if (!isBlinking || text == nullptr) return;
    const float m = blinkingMinAlpha;
    if (m >= 1) {  // nothing left to blink between
        text->color.a = 1;
        return;
    }
    // Reduce the phase in double: the app clock runs for hours.
    const double x = 2.0 * blinkingSpeed * GetStage().Time() / (1.0 - m);
    // Folds x into one wave period, 0 to 2. At speed 1 and minimum 0.5, x grows by 4 a second,
    // which makes two pulses a second.
    const auto phase = static_cast<float>(x - 2.0 * std::floor(x / 2.0));
    // The wave adds up to 1 to the minimum, so the sum is cut off: at minimum 0.5 the text stays
    // fully opaque for half of each pulse.
    text->color.a = std::min(1.0f, m + TriangleWave(phase));
}

}  // namespace kestrune
