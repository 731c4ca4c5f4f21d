#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/graphic.hpp"
#include "platform/core/ref.hpp"

namespace kestrune {

// An opacity flash of the element's own image, or a scale pop of the element, one at a time.
// Both follow the triangle wave from `_start` to `_bound` and back once per `_period` seconds,
// `_times` times (0 or less: without end). Advances by the frame time.
class Effect : public Component {
  public:
    using Component::Component;
    std::string_view Kind() const override { return "Effect"; }

    // The flash paints white at a varying opacity and gives the image its colour back at the end.
    void RunEffect(float period, std::int32_t times, float start, float bound);
    void StopEffect();
    // The pop ends by removing its element.
    void RunPop(float period, std::int32_t times, float start, float bound);
    void StopPop();

    void Start() override;
    void Update(float dt) override;

    float timer = 0;
    Color base_color = WHITE;
    bool isRunningEffect = false;
    bool isRunningPop = false;

  private:
    Graphic* Image();
    float Wave() const;

    Ref<Graphic> _image;
    std::int32_t _times = 1;
    float _period = 2;
    float _start = 0;
    float _bound = 0;
};

}  // namespace kestrune
