/*
 * Steps an image through a list of sprites loaded from the resources. SetSprites fills the list
 * and leaves it stopped, Play starts it, and FixedUpdate counts steps and swaps the sprite
 * whenever the count wraps to zero.
 */
#include "play/widgets/sprite_animation.hpp"

#include <cmath>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/image.hpp"

namespace kestrune {

SpriteAnimation::SpriteAnimation(Element& element) : Component(element) {
    if (auto* own = element.GetComponent<Image>()) image = own;
}

std::int32_t SpriteAnimation::StepsPerFrame(float fps) {
    // The negated comparison turns away NaN as well as zero and negative rates.
    if (!(fps > 0)) return 0;
    // Rounded because the float reciprocal may land just below a whole number, and the truncation
    // below could then lose a step. At 200 steps a second, 30 fps gives 6 steps, in effect about
    // 33 frames a second.
    const float steps_per_second = std::round(1.0f / Stage::FIXED_DELTA_TIME);
    const auto steps = static_cast<std::int32_t>(steps_per_second / fps);
    return steps < 1 ? 1 : steps;  // above 200 fps: one frame per step
}

void SpriteAnimation::Show(bool is_shown) {
    GetElement().SetActive(is_shown);
}

void SpriteAnimation::SetSprites(std::string_view path, float fps) {
    Resources* resources = GetStage().resources;
    frames = resources != nullptr ? resources->GetSpritesUnder(path) : std::vector<SpritePtr>{};
    if (Image* own = image.Get()) {
        own->SetSprite(frames.empty() ? nullptr : frames.front());
        if (frames.empty()) {
            Show(false);
        } else {
            own->SetNativeSize();
        }
    }
    FPS = fps;
    isStopped = true;
}

void SpriteAnimation::Play(float framerate, bool reset) {
    if (reset) currentFrame = 0;
    if (frames.empty()) return;  // nothing to show
    Show(true);
    isStopped = frames.size() <= 1;
    FPS = framerate;
}

void SpriteAnimation::Stop(bool enable) {
    isStopped = true;
    Show(enable && !frames.empty());
}

void SpriteAnimation::FixedUpdate(float) {
    if (isStopped || frames.empty()) return;
    const std::int32_t k = StepsPerFrame(FPS);
    if (k == 0) return;
    timer = (timer + 1) % k;
    if (timer != 0) return;
    // currentFrame is left one past the frame last shown, and SetSprites does not reset it, so it
    // must be checked against the present list before indexing.
    if (currentFrame >= static_cast<std::int32_t>(frames.size())) currentFrame = 0;
    if (Image* own = image.Get()) own->SetSprite(frames[static_cast<std::size_t>(currentFrame)]);
    currentFrame += 1;
}

}  // namespace kestrune
