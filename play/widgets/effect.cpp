/*
 * Runs a flash or a pop from one timer and one set of wave settings, which both share. RunEffect
 * and RunPop fill these and raise a flag; Update then advances the wave and calls the matching
 * stop when the runs are over. If both flags are up, the flash goes first.
 */
#include "play/widgets/effect.hpp"

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "play/widgets/triangle_wave.hpp"

namespace kestrune {

void Effect::Start() {
    if (!_image) _image = GetElement().GetComponent<Graphic>();
}

Graphic* Effect::Image() {
    // A flash may be ordered in the same frame the element was made, before Start.
    if (!_image) _image = GetElement().GetComponent<Graphic>();
    return _image.Get();
}

float Effect::Wave() const {
    // With a period of 2 s the argument is 1 after 1 s, at _bound, and 2 after 2 s, back at
    // _start.
    return _start + (_bound - _start) * TriangleWave(timer / (_period / 2));
}

void Effect::RunEffect(float period, std::int32_t times, float start, float bound) {
    // Taken before Update paints over it, for StopEffect to put back.
    if (Graphic* image = Image()) base_color = image->color;
    _period = period;
    _times = times;
    _start = start;
    _bound = bound;
    timer = 0;
    isRunningEffect = true;
}

void Effect::StopEffect() {
    if (Graphic* image = Image()) image->color = base_color;
    timer = 0;
    isRunningEffect = false;
}

void Effect::RunPop(float period, std::int32_t times, float start, float bound) {
    _period = period;
    _times = times;
    _start = start;
    _bound = bound;
    timer = 0;
    isRunningPop = true;
}

void Effect::StopPop() {
    GetElement().scale = {0, 0};
    timer = 0;
    isRunningPop = false;
    GetElement().Destroy();
}

void Effect::Update(float dt) {
    if (isRunningEffect) {
        timer += dt;
        if (Graphic* image = Image()) image->color = {1, 1, 1, Wave()};
        if (_times > 0 && timer > _period * static_cast<float>(_times)) StopEffect();
    } else if (isRunningPop) {
        timer += dt;
        const float scale = Wave();
        GetElement().scale = {scale, scale};
        // Kept last, since StopPop destroys the element this component belongs to.
        if (_times > 0 && timer > _period * static_cast<float>(_times)) StopPop();
    }
}

}  // namespace kestrune
