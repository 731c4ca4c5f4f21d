/*
 * Moves an element up and down by writing its vertical position every frame between RunFloat and
 * StopFloat.
 */
#include "play/widgets/float.hpp"

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "play/widgets/triangle_wave.hpp"

namespace kestrune {

void Float::RunFloat(float period, float start, float height) {
    if (isFloating) return;
    _period = period;
    _base = start;
    _height = height;
    timer = 0;
    isFloating = true;
}

void Float::StopFloat(float end) {
    GetElement().position.y = end;
    timer = 0;
    isFloating = false;
}

void Float::Update(float dt) {
    if (!isFloating) return;
    timer += dt;
    const float p = TriangleWave(timer / (_period / 2));
    // The parabola flattens towards the top: p = 0.5 already gives 0.75 of the height.
    GetElement().position.y = _base + _height * (1 - (p - 1) * (p - 1));
}

}  // namespace kestrune
