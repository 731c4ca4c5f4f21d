#pragma once

#include <string_view>

#include "platform/core/component.hpp"

namespace kestrune {

// Bobs its element up and down: from `_base` to `_base` + `_height` and back once per
// `_period` seconds, fast near the base and slow near the top. Advances by the frame time.
class Float : public Component {
  public:
    using Component::Component;
    std::string_view Kind() const override { return "Float"; }

    // Ignored while already floating.
    void RunFloat(float period, float start, float height);
    // Leaves the element at vertical offset `end`.
    void StopFloat(float end);

    void Update(float dt) override;

    float timer = 0;
    bool isFloating = false;

  private:
    float _period = 1;
    float _base = 0;
    float _height = 0;
};

}  // namespace kestrune
