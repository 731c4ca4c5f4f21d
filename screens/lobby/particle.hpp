#pragma once

#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/vec2.hpp"

namespace kestrune {

class Element;
class Xoshiro256;

// A spark shed by a page's sparkles: it drifts in a random direction, turns, and fades out
// over about 50 frames, then removes itself.
class Particle : public Component {
  public:
    using Component::Component;
    std::string_view Kind() const override { return "Particle"; }

    static constexpr float FADE_PER_FRAME = 0.02f;

    // Places a new spark under `obj` at `position`.
    static Particle& Run(Element& obj, Vec2 position, Xoshiro256& random);

    void Update(float dt) override;

  private:
    float _speed = 0;      // units per second
    float _rotation = 0;   // degrees per second
    float _direction = 0;  // degrees, counter-clockwise from the x axis
};

}  // namespace kestrune
