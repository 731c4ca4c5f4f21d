#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <unordered_map>

#include <SDL.h>

#include "platform/resources/sprite.hpp"

namespace kestrune {

// The textures one renderer draws sprites with, made on first use (a sprite of the asset folder
// then lets go of its decoded pixels: the texture keeps the only copy), brought up to date when
// their sprite's pixels were drawn over (Sprite::MarkChanged) and freed soon after their
// sprite is gone. Each texture has a serial number that is never reused, so what was drawn
// can be compared across frames even when a freed texture's address comes back.
//
// For the software renderer it also keeps sprites pre-scaled to the pixel sizes they are
// drawn at: that renderer samples a scaled copy differently when a clip cuts into it, so a
// region painted again would not match the rest of the picture; a copy at its drawn size is
// cut exactly. Scaled copies unused for KEEP_SWEEPS sweeps (half a minute of frames) are
// freed: a symbol's pulse comes back every spin at the same few sizes. The entries of both
// lists live in a pool of the cache's own, so an entry made in a running game takes the room one
// freed earlier left: after the first minutes a frame allocates nothing for them.
class TextureCache {
  public:
    static constexpr int KEEP_SWEEPS = 1800;

    struct Texture {
        SDL_Texture* texture = nullptr;
        std::uint64_t serial = 0;  // 0: none
        explicit operator bool() const { return texture != nullptr; }
    };

    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of the whole sprite.
    Texture Of(const SpritePtr& sprite);
    // The `source` pixels of the sprite scaled to `width` x `height`; the whole texture when
    // no scaling is needed.
    Texture Scaled(const SpritePtr& sprite, const SDL_Rect& source, int width, int height);
    // Frees the textures of sprites that are gone and the scaled copies not used lately;
    // called once per paint.
    void Sweep();

    std::size_t Count() const { return _textures.size(); }
    std::size_t ScaledCount() const { return _scaled.size(); }

  private:
    struct Cached {
        std::weak_ptr<const Sprite> sprite;
        Texture texture;
        std::uint64_t version = 0;  // of the sprite's pixels it holds
        bool is_readable = false;   // holds the sprite's only copy, read for the scaled copies
    };
    struct ScaledKey {
        std::uint64_t serial;
        SDL_Rect source;
        int width;
        int height;
        bool operator==(const ScaledKey& other) const;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& key) const;
    };
    struct ScaledCopy {
        std::weak_ptr<const Sprite> sprite;
        Texture texture;
        std::uint64_t last_sweep = 0;
    };

    // The format a texture whose pixels are read back is made in for a picture of
    // `picture_format`; 0 when the renderer has none.
    Uint32 ReadableFormat(Uint32 picture_format) const;
    // A texture whose pixels can be read back (the software renderer's), filled from `pixels`.
    SDL_Texture* ReadableTexture(SDL_Surface* pixels);
    // Such a texture with the sprite decoded straight into it; nullptr when the decoder cannot.
    SDL_Texture* DecodedTexture(const Sprite& sprite);
    // The `source` pixels of the picture scaled to `width` x `height`, in a new texture.
    SDL_Texture* ScaledTexture(SDL_Surface* picture, const SDL_Rect& source, int width, int height);

    SDL_Renderer* _renderer;
    bool _is_software = false;
    std::pmr::unsynchronized_pool_resource _entries;  // before the lists that use it
    std::pmr::unordered_map<const Sprite*, Cached> _textures;
    std::pmr::unordered_map<ScaledKey, ScaledCopy, ScaledKeyHash> _scaled;
    std::uint64_t _next_serial = 1;
    std::uint64_t _sweeps = 0;
};

}  // namespace kestrune
