#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/graphic.hpp"
#include "platform/resources/sprite.hpp"

namespace kestrune {

// How an image fills its element's rectangle.
enum class ImageType {
    Simple = 0,  // the sprite stretched over the rectangle
    Sliced = 1,  // nine-patch with the sprite's border
    Tiled = 2,   // repeated at native size from the lower-left corner
    Filled = 3,  // a horizontal gauge filled from the left by fill_amount
};

// A sprite drawn over its element's rectangle, tinted by its colour. Without a
// sprite it draws a plain rectangle of its colour, or nothing while its picture is still to
// come (is_plain_without_sprite off).
class Image : public Graphic {
  public:
    explicit Image(Element& element, SpritePtr sprite = nullptr);
    std::string_view Kind() const override { return "Image"; }

    void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite); }
    const SpritePtr& GetSprite() const { return _sprite; }
    // The sprite on screen: the button state's sprite while one is set, else the own one.
    SpritePtr ShownSprite() const;

    // Sizes the element to the shown sprite's pixel size; false (and no change) without one.
    bool SetNativeSize();

    ImageType type = ImageType::Simple;
    float fill_amount = 1;  // 0 ... 1, for ImageType::Filled
    bool is_plain_without_sprite = true;

    // The shown sprite's path ("" without one), for the tree dump and tap-sprite.
    std::string SpritePath() const override;
    void Draw(Painter& painter, const WorldTransform& world) const override;

  private:
    SpritePtr _sprite;
    // The button state's sprite, resolved once per path.
    mutable std::string _state_path;
    mutable SpritePtr _state_sprite;
    mutable std::uint32_t _state_arrivals = 0;
};

}  // namespace kestrune
