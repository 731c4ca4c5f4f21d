/*
 * Runs a small state machine on the element's own scale: Pop sets the starting scale and both
 * limits, then each Update moves the scale and changes the status when a limit is reached.
 */
#include "play/widgets/object_animation.hpp"

#include <algorithm>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"

namespace kestrune {

void ObjectAnimation::Pop(float start, float max, float final_scale) {
    GetElement().scale = {start, start};
    scaleMax = max;
    scaleFinal = final_scale;
    status = 1;
}

void ObjectAnimation::Update(float dt) {
    Element& element = GetElement();
    if (status == 1) {
        const float s = element.scale.x + RATE * dt;
        const float shown = std::min(s, scaleMax);
        element.scale = {shown, shown};
        // Tests the unclamped value, so a frame that overshoots is drawn at the limit and also
        // ends the phase.
        if (s >= scaleMax) status = 0;
    } else if (status == 0) {
        const float s = element.scale.x - RATE * dt;
        const float shown = std::max(s, scaleFinal);
        element.scale = {shown, shown};
        if (s <= scaleFinal) status = -1;
    }
}

}  // namespace kestrune
