#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vec2.hpp"

namespace kestrune {

class Element;
class Xoshiro256;
class Image;

// The sparkles of a machine picture in the lobby: while the page is in the middle of the pager
// two sparks run clockwise round a 350 × 520 rectangle behind the picture, shedding fading
// sparks, and the page grows a little, most at the very middle.
class Page : public Component {
  public:
    // `scroll_view` is the pager's view (the sparkles wait while it is dragged aside); the
    // sparks' directions and speeds come from `random`.
    Page(Element& element, Element& scroll_view, Xoshiro256& random);
    std::string_view Kind() const override { return "Page"; }

    static constexpr float SPARK_SPEED = 400;  // units per second round the rectangle
    static constexpr int32_t SHED_EVERY = 5;   // frames between two sheddings

    void Start() override;
    void Update(float dt) override;

    bool IsCentre() const { return _isCenter; }
    Element* Holder() const { return _obj.Get(); }

  private:
    void SetSparksShown(bool is_shown);

    Ref<Element> _obj;
    std::array<Ref<Image>, 2> _children;
    bool _isCenter = false;
    float _height = 520;
    float _width = 350;
    Vec2 _position{-175, 260};
    int32_t _timer = 0;
    Ref<Element> _scroll_view;
    Xoshiro256* _random;
};

// One step of a spark `distance` units clockwise along the edge of the 350 × 520 rectangle
// centred on the holder, stopping at the corners.
Vec2 SparkStep(Vec2 position, float distance);

}  // namespace kestrune
