#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/component.hpp"

namespace kestrune {

// Grow-and-settle: the element's uniform scale climbs to `scaleMax`, then falls to `scaleFinal`,
// at 3 per second either way. Advances by the frame time.
class ObjectAnimation : public Component {
  public:
    using Component::Component;
    std::string_view Kind() const override { return "ObjectAnimation"; }

    void Pop(float start, float max, float final_scale);
    void Update(float dt) override;

    static constexpr float RATE = 3.0f;  // scale units per second

    float scaleMax = 1;
    float scaleFinal = 1;
    std::int32_t status = -1;  // 1 growing, 0 shrinking, -1 idle
};

}  // namespace kestrune
