#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/resources/sprite.hpp"

namespace kestrune {

class Image;

// Frame-by-frame animation of its element's image from the sprites under one folder, advanced
// on the fixed step: a new frame every int(200 / FPS) steps, looping. Hiding the image hides
// the element it is on.
class SpriteAnimation : public Component {
  public:
    explicit SpriteAnimation(Element& element);
    std::string_view Kind() const override { return "SpriteAnimation"; }

    // Loads every sprite under `path` (resource order) and shows the first at its native size;
    // stopped afterwards. Without sprites it shows nothing.
    void SetSprites(std::string_view path, float fps);
    // Shows the image and runs when there is more than one frame.
    void Play(float framerate, bool reset);
    // Stops; the image stays shown if `enable`, else it is hidden.
    void Stop(bool enable);

    void FixedUpdate(float dt) override;

    // Fixed steps between two frames at `fps` (at least 1; 0 for a rate that never advances).
    static std::int32_t StepsPerFrame(float fps);

    float FPS = 0;
    bool isLooping = true;
    std::vector<SpritePtr> frames;
    std::int32_t currentFrame = 0;
    bool isStopped = true;
    std::int32_t timer = 0;

  private:
    void Show(bool is_shown);
    Ref<Image> image;
};

}  // namespace kestrune
