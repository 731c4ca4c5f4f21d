#include "platform/render/painter.hpp"

#include <algorithm>
#include <cmath>

#include <SDL_image.h>

#include "platform/core/component.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/system/logger.hpp"

namespace kestrune {
namespace {

Uint8 Byte(float value) {
    return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color ColorBytes(Color color) {
    return {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
}

// Upright and not mirrored: drawn with a plain copy, which is exact and fast.
bool IsUpright(const WorldTransform& world) {
    return std::fmod(world.rotation, 360.0f) == 0 && world.scale.x > 0 && world.scale.y > 0;
}

bool HasMask(const Element& element) {
    for (const auto& component : element.Components()) {
        if (component->Kind() == "RectMask") return true;
    }
    return false;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, Vec2 win_size, float units_per_pixel)
    : _renderer(renderer) {
    SetView(win_size, units_per_pixel);
}

Painter::~Painter() {
    for (auto& [sprite, cached] : _textures)
        SDL_DestroyTexture(cached.texture);
}

void Painter::SetView(Vec2 win_size, float units_per_pixel) {
    _win_size = win_size;
    _pixels_per_unit = units_per_pixel > 0 ? 1.0f / units_per_pixel : 1.0f;
}

SDL_FPoint Painter::ToPixels(Vec2 design) const {
    return {(design.x + _win_size.x * 0.5f) * _pixels_per_unit,
            (_win_size.y * 0.5f - design.y) * _pixels_per_unit};
}

SDL_Rect Painter::ToPixelRect(const Rect& world) const {
    const SDL_FPoint upper_left = ToPixels({world.x, world.y + world.height});
    const SDL_FPoint lower_right = ToPixels({world.x + world.width, world.y});
    // A hair of tolerance, so a mask that sits on whole pixels is not widened by rounding.
    const int left = static_cast<int>(std::floor(upper_left.x + 1e-3f));
    const int top = static_cast<int>(std::floor(upper_left.y + 1e-3f));
    const int right = static_cast<int>(std::ceil(lower_right.x - 1e-3f));
    const int bottom = static_cast<int>(std::ceil(lower_right.y - 1e-3f));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

void Painter::PaintTree(const Element& root, Color background) {
    ForgetDeadTextures();
    _clips.clear();
    _isEmptyClip = false;
    SDL_RenderSetClipRect(_renderer, nullptr);
    const SDL_Color clear = ColorBytes(background);
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(_renderer);
    const Element* parent = root.Parent();
    PaintElement(root, parent ? parent->World() : WorldTransform{});
}

void Painter::PaintElement(const Element& element, const WorldTransform& parent) {
    if (!element.IsActiveSelf() || element.IsDestroyed()) return;
    const WorldTransform world = element.WorldUnder(parent);
    if (!_isEmptyClip) {
        for (const auto& component : element.Components())
            component->Draw(*this, world);
    }
    const bool has_mask = HasMask(element);
    if (has_mask) PushClip(world.Bounds());
    // Children of an element masked away are not visited: nothing of them could show.
    if (!_isEmptyClip) {
        for (const auto& child : element.Children())
            PaintElement(*child, world);
    }
    if (has_mask) PopClip();
}

void Painter::DrawPatch(const SpritePtr& sprite, const Patch& patch, const WorldTransform& world,
                        Color tint) {
    if (_isEmptyClip || sprite == nullptr || tint.a <= 0) return;
    if (patch.target.width == 0 || patch.target.height == 0) return;
    SDL_Texture* texture = TextureOf(sprite);
    if (texture == nullptr) return;
    const SDL_Color bytes = ColorBytes(tint);
    const Rect& target = patch.target;
    if (IsUpright(world)) {
        SDL_SetTextureColorMod(texture, bytes.r, bytes.g, bytes.b);
        SDL_SetTextureAlphaMod(texture, bytes.a);
        const SDL_Rect source{static_cast<int>(std::lround(patch.source.x)),
                              static_cast<int>(std::lround(patch.source.y)),
                              std::max(1, static_cast<int>(std::lround(patch.source.width))),
                              std::max(1, static_cast<int>(std::lround(patch.source.height)))};
        const SDL_FPoint corner = ToPixels(world.ToWorld({target.x, target.y + target.height}));
        const SDL_FRect destination{corner.x, corner.y,
                                    target.width * world.scale.x * _pixels_per_unit,
                                    target.height * world.scale.y * _pixels_per_unit};
        SDL_RenderCopyF(_renderer, texture, &source, &destination);
        return;
    }
    // Turned or mirrored: two textured triangles.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const float width = static_cast<float>(sprite->Width());
    const float height = static_cast<float>(sprite->Height());
    const float u0 = patch.source.x / width;
    const float u1 = (patch.source.x + patch.source.width) / width;
    const float v0 = patch.source.y / height;
    const float v1 = (patch.source.y + patch.source.height) / height;
    const Vec2 corners[4] = {{target.x, target.y + target.height},
                             {target.x + target.width, target.y + target.height},
                             {target.x + target.width, target.y},
                             {target.x, target.y}};
    const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = {ToPixels(world.ToWorld(corners[i])), bytes, uv[i]};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_renderer, texture, vertices, 4, indices, 6);
}

void Painter::FillRect(const Rect& local, const WorldTransform& world, Color color) {
    if (_isEmptyClip || color.a <= 0 || local.width == 0 || local.height == 0) return;
    const SDL_Color bytes = ColorBytes(color);
    if (IsUpright(world)) {
        const SDL_FPoint corner = ToPixels(world.ToWorld({local.x, local.y + local.height}));
        const SDL_FRect rect{corner.x, corner.y, local.width * world.scale.x * _pixels_per_unit,
                             local.height * world.scale.y * _pixels_per_unit};
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(_renderer, bytes.r, bytes.g, bytes.b, bytes.a);
        SDL_RenderFillRectF(_renderer, &rect);
        return;
    }
    const Vec2 corners[4] = {{local.x, local.y + local.height},
                             {local.x + local.width, local.y + local.height},
                             {local.x + local.width, local.y},
                             {local.x, local.y}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i)
        vertices[i] = {ToPixels(world.ToWorld(corners[i])), bytes, {0, 0}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_renderer, nullptr, vertices, 4, indices, 6);
}

void Painter::PushClip(const Rect& world) {
    SDL_Rect clip = ToPixelRect(world);
    if (!_clips.empty()) {
        SDL_Rect inner{};
        if (!SDL_IntersectRect(&_clips.back(), &clip, &inner)) inner = {clip.x, clip.y, 0, 0};
        clip = inner;
    }
    _clips.push_back(clip);
    ApplyClip();
}

void Painter::PopClip() {
    if (!_clips.empty()) _clips.pop_back();
    ApplyClip();
}

void Painter::ApplyClip() {
    if (_clips.empty()) {
        _isEmptyClip = false;
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const SDL_Rect& clip = _clips.back();
    // SDL reads an empty clip rectangle as "no clipping"; nothing may be drawn instead.
    _isEmptyClip = clip.w <= 0 || clip.h <= 0;
    if (!_isEmptyClip) SDL_RenderSetClipRect(_renderer, &clip);
}

SDL_Texture* Painter::TextureOf(const SpritePtr& sprite) {
    auto found = _textures.find(sprite.get());
    if (found != _textures.end()) {
        if (!found->second.sprite.expired()) return found->second.texture;
        SDL_DestroyTexture(found->second.texture);  // an old sprite's address, reused
        _textures.erase(found);
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, sprite->Surface());
    if (texture == nullptr) {
        Logger::Log("painter: texture not made", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    _textures.emplace(sprite.get(), CachedTexture{sprite, texture});
    return texture;
}

void Painter::ForgetDeadTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.sprite.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

bool Painter::Screenshot(const std::filesystem::path& file) const {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0 || width <= 0 || height <= 0)
        return false;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return false;
    bool is_written = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                           surface->pixels, surface->pitch) == 0;
    if (is_written) {
        // What is on screen is opaque, whatever the alpha the renderer kept.
        auto* pixels = static_cast<Uint8*>(surface->pixels);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                pixels[y * surface->pitch + x * 4 + 3] = 255;
        }
        is_written = IMG_SavePNG(surface, file.c_str()) == 0;
    }
    SDL_FreeSurface(surface);
    if (!is_written) Logger::Log("painter: screenshot not written", file.string());
    return is_written;
}

Color Painter::ReadPixel(int x, int y) const {
    Uint8 rgba[4] = {0, 0, 0, 0};
    const SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(_renderer, &one, SDL_PIXELFORMAT_RGBA32, rgba, 4);
    return Color::Bytes(rgba[0], rgba[1], rgba[2], rgba[3] / 255.0f);
}

}  // namespace kestrune
