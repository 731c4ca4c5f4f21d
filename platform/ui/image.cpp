/*
 * Draws a sprite over its element's rectangle in one of four fill styles. Drawing, native sizing
 * and the reported path go through the same choice of shown sprite, so they agree while a button
 * state replaces the image's own picture. That choice is cached in mutable fields, since drawing
 * is const.
 */
#include "platform/ui/image.hpp"

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/render/painter.hpp"
#include "platform/render/patches.hpp"
#include "platform/resources/resources.hpp"

namespace kestrune {

Image::Image(Element& element, SpritePtr sprite) : Graphic(element), _sprite(std::move(sprite)) {}

SpritePtr Image::ShownSprite() const {
    if (state_sprite.empty()) return _sprite;
    Resources* resources = GetStage().resources;
    // Asked again when files have come since it was missing (the web page's second part).
    const bool is_late = _state_sprite == nullptr && resources != nullptr &&
                         resources->Arrivals() != _state_arrivals;
    // A miss is cached too, as null with the arrival count, so a missing file is not asked for on
    // every draw. A found sprite stays until the path changes, whatever arrives later.
    if (state_sprite != _state_path || is_late) {
        _state_path = state_sprite;
        _state_arrivals = resources ? resources->Arrivals() : 0;
        _state_sprite = resources ? resources->GetSprite(state_sprite) : nullptr;
    }
    // A state sprite that does not load leaves the own sprite showing.
    return _state_sprite ? _state_sprite : _sprite;
}

bool Image::SetNativeSize() {
    const SpritePtr shown = ShownSprite();
    if (!shown) return false;
    // Overwrites the element's size with that of the sprite on show, which is the state's picture
    // while one is set.
    GetElement().size = {static_cast<float>(shown->Width()), static_cast<float>(shown->Height())};
    return true;
}

std::string Image::SpritePath() const {
    const SpritePtr shown = ShownSprite();
    return shown ? shown->Path() : std::string();
}

void Image::Draw(Painter& painter, const WorldTransform& world) const {
    const Color tint = color * state_tint;
    // Fully transparent images leave before any sprite lookup.
    if (tint.a <= 0) return;
    const SpritePtr sprite = ShownSprite();
    const float width = world.size.x;
    const float height = world.size.y;
    if (!sprite) {
        if (!is_plain_without_sprite) return;
        // Local coordinates have their origin at the rectangle's centre: 100 by 40 starts at (-50,
        // -20).
        const Rect whole{-width * 0.5f, -height * 0.5f, width, height};
        // A gauge without its sprite still shows how full it is.
        const Rect shown = type == ImageType::Filled
                               ? FilledPatch(1, 1, width, height, fill_amount).target
                               : whole;
        painter.FillRect(shown, world, tint);
        return;
    }
    const auto sprite_width = static_cast<float>(sprite->Width());
    const auto sprite_height = static_cast<float>(sprite->Height());
    switch (type) {
        case ImageType::Sliced:
            // Borders come from the sprite, while width and height are the element's, so the
            // patches are worked out anew at each draw.
            for (const Patch& patch :
                 SlicedPatches(sprite_width, sprite_height, sprite->Border(), width, height))
                painter.DrawPatch(sprite, patch, world, tint);
            break;
        case ImageType::Tiled:
            ForEachTile(sprite_width, sprite_height, width, height,
                        [&](const Patch& patch) { painter.DrawPatch(sprite, patch, world, tint); });
            break;
        case ImageType::Filled:
            painter.DrawPatch(sprite,
                              FilledPatch(sprite_width, sprite_height, width, height, fill_amount),
                              world, tint);
            break;
        case ImageType::Simple:
        // A type outside the named ones is stretched like Simple.
        default:
            painter.DrawPatch(sprite, SimplePatch(sprite_width, sprite_height, width, height),
                              world, tint);
            break;
    }
}

}  // namespace kestrune
