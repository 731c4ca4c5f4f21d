#pragma once

#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/core/color.hpp"
#include "platform/core/rect.hpp"
#include "platform/core/screen_geometry.hpp"
#include "platform/core/vec2.hpp"
#include "platform/core/world_transform.hpp"
#include "platform/render/patches.hpp"
#include "platform/resources/sprite.hpp"

namespace kestrune {

class Element;

// Draws the element tree with an SDL renderer. Design units have their origin at
// the window's centre and y up; `units_per_pixel` is the screen geometry's scale,
// so a design point p lands on pixel ((p.x + WIN_SIZE.x / 2), (WIN_SIZE.y / 2 − p.y)) /
// units_per_pixel. Textures of sprites are made here, on first use, and freed with
// the painter or soon after their sprite is gone.
class Painter {
  public:
    Painter(SDL_Renderer* renderer, Vec2 win_size, float units_per_pixel);
    Painter(SDL_Renderer* renderer, const ScreenGeometry& geometry)
        : Painter(renderer, geometry.WIN_SIZE, geometry.scale) {}
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // After the window changed size.
    void SetView(Vec2 win_size, float units_per_pixel);
    void SetView(const ScreenGeometry& geometry) { SetView(geometry.WIN_SIZE, geometry.scale); }
    SDL_Renderer* Renderer() const { return _renderer; }
    float PixelsPerUnit() const { return _pixels_per_unit; }
    Vec2 WinSize() const { return _win_size; }
    SDL_FPoint ToPixels(Vec2 design) const;
    // A world rectangle in whole pixels (edges rounded outwards).
    SDL_Rect ToPixelRect(const Rect& world) const;

    // Clears the screen, draws every active element of the tree under `root` (its
    // own components first, then its children in sibling order, so later siblings lie on
    // top) and applies the clip of each element with a "RectMask" to its descendants,
    // nested masks intersecting.
    void PaintTree(const Element& root, Color background = BLACK);
    // Draws one element and its subtree under a parent transform, with the clips in force.
    void PaintElement(const Element& element, const WorldTransform& parent);

    // --- drawing, for the components' Draw
    // A piece of a sprite into a piece of the element's rectangle (see Patch), tinted.
    void DrawPatch(const SpritePtr& sprite, const Patch& patch, const WorldTransform& world,
                   Color tint);
    // A plain rectangle in the element's units (lower-left corner relative to its centre).
    void FillRect(const Rect& local, const WorldTransform& world, Color color);

    // --- clipping; the painter's own stack, intersected
    void PushClip(const Rect& world);
    void PopClip();
    bool IsClippedAway() const { return _isEmptyClip; }

    // Writes what has been painted to a PNG file; false when it could not.
    bool Screenshot(const std::filesystem::path& file) const;
    // The colour of one pixel of what has been painted; for tests.
    Color ReadPixel(int x, int y) const;

    // Number of textures held (for tests of the cache).
    std::size_t TextureCount() const { return _textures.size(); }

  private:
    struct CachedTexture {
        std::weak_ptr<const Sprite> sprite;
        SDL_Texture* texture = nullptr;
    };
    SDL_Texture* TextureOf(const SpritePtr& sprite);
    void ForgetDeadTextures();
    void ApplyClip();

    SDL_Renderer* _renderer;
    Vec2 _win_size;
    float _pixels_per_unit = 1;
    std::unordered_map<const Sprite*, CachedTexture> _textures;
    std::vector<SDL_Rect> _clips;
    bool _isEmptyClip = false;
};

}  // namespace kestrune
