#include "platform/render/texture_cache.hpp"

#include "platform/system/logger.hpp"

namespace kestrune {

namespace {

// Buckets made at once for what a game screen draws, so that neither list grows its table in
// a running game.
constexpr std::size_t TEXTURE_BUCKETS = 512;
constexpr std::size_t SCALED_BUCKETS = 2048;

// A streaming texture whose pixels `fill(pixels, pitch)` writes while it is locked; nullptr
// when it cannot be made, locked or filled.
template <class Fill>
SDL_Texture* FilledTexture(SDL_Renderer* renderer, Uint32 format, int width, int height,
                           Fill&& fill) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture == nullptr) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    bool is_filled = false;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        is_filled = fill(pixels, pitch);
        SDL_UnlockTexture(texture);
    }
    if (!is_filled) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer)
    : _renderer(renderer), _textures(&_entries), _scaled(&_entries) {
    SDL_RendererInfo info;
    _is_software = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
                   (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    _textures.reserve(TEXTURE_BUCKETS);
    _scaled.reserve(SCALED_BUCKETS);
}

TextureCache::~TextureCache() {
    // The renderer must still exist here: SDL_DestroyRenderer frees its textures itself, and these
    // calls would then reach freed memory.
    for (auto& [key, copy] : _scaled)
        SDL_DestroyTexture(copy.texture.texture);
    for (auto& [sprite, cached] : _textures)
        SDL_DestroyTexture(cached.texture.texture);
}

bool TextureCache::ScaledKey::operator==(const ScaledKey& other) const {
    return serial == other.serial && source.x == other.source.x && source.y == other.source.y &&
           source.w == other.source.w && source.h == other.source.h && width == other.width &&
           height == other.height;
}

std::size_t TextureCache::ScaledKeyHash::operator()(const ScaledKey& key) const {
    std::uint64_t h = key.serial * 0x9E3779B97F4A7C15ull;
    for (int value :
         {key.source.x, key.source.y, key.source.w, key.source.h, key.width, key.height}) {
        // The cast to 32 bits keeps a negative coordinate from spreading its sign over the upper
        // half of h. Multiplying after each field makes the order of the fields count.
        h = (h ^ static_cast<std::uint32_t>(value)) * 0x100000001B3ull;
    }
    return static_cast<std::size_t>(h ^ (h >> 29));
}

TextureCache::Texture TextureCache::Of(const SpritePtr& sprite) {
    if (!sprite) return {};
    auto found = _textures.find(sprite.get());
    if (found != _textures.end()) {
        Cached& cached = found->second;
        if (!cached.sprite.expired()) {
            if (cached.version == sprite->Version()) return cached.texture;
            // Drawn over in place: the same texture takes the new pixels, under a new serial.
            // (Only when the texture keeps the picture's own pixel format.)
            const SDL_Surface* pixels = sprite->Surface();
            Uint32 format = 0;
            if (pixels != nullptr &&
                SDL_QueryTexture(cached.texture.texture, &format, nullptr, nullptr, nullptr) == 0 &&
                format == pixels->format->format &&
                SDL_UpdateTexture(cached.texture.texture, nullptr, pixels->pixels, pixels->pitch) ==
                    0) {
                cached.version = sprite->Version();
                cached.texture.serial = _next_serial++;
                return cached.texture;
            }
        }
        SDL_DestroyTexture(cached.texture.texture);  // an old sprite's address, reused
        _textures.erase(found);
    }
    // A sprite of the asset folder hands its pixels over to the texture and lets go of its own
    // copy: the software renderer's texture is then made so that its pixels can be read back,
    // for the copies at other sizes, and decoded into straight away when it can be.
    const bool is_handed_over = sprite->CanDecodeAgain();
    const bool is_readable = is_handed_over && _is_software;
    SDL_Texture* texture =
        is_readable && !sprite->HoldsPixels() ? DecodedTexture(*sprite) : nullptr;
    if (texture == nullptr) {
        // A picture that did not decode draws nothing (its debug line was written once).
        SDL_Surface* pixels = sprite->Surface();
        if (pixels == nullptr) return {};
        texture =
            is_readable ? ReadableTexture(pixels) : SDL_CreateTextureFromSurface(_renderer, pixels);
        if (texture == nullptr) {
            Logger::Log("painter: texture not made", SDL_GetError());
            return {};
        }
    }
    if (is_handed_over) sprite->ReleasePixels();
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const Texture made{texture, _next_serial++};
    _textures.emplace(sprite.get(), Cached{sprite, made, sprite->Version(), is_readable});
    return made;
}

Uint32 TextureCache::ReadableFormat(Uint32 picture_format) const {
    // The format SDL_CreateTextureFromSurface chooses: the picture's own when the renderer
    // takes it (another would blend differently), else the renderer's first with alpha.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_renderer, &info) != 0) return 0;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        if (info.texture_formats[i] == picture_format) return picture_format;
    }
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        if (!SDL_ISPIXELFORMAT_FOURCC(info.texture_formats[i]) &&
            SDL_ISPIXELFORMAT_ALPHA(info.texture_formats[i]))
            return info.texture_formats[i];
    }
    return 0;
}

SDL_Texture* TextureCache::DecodedTexture(const Sprite& sprite) {
    // The decoder writes RGBA32: only a texture of that very format takes its rows as they come.
    if (ReadableFormat(SDL_PIXELFORMAT_RGBA32) != SDL_PIXELFORMAT_RGBA32) return nullptr;
    return FilledTexture(_renderer, SDL_PIXELFORMAT_RGBA32, sprite.Width(), sprite.Height(),
                         [&](void* pixels, int pitch) { return sprite.DecodeInto(pixels, pitch); });
}

SDL_Texture* TextureCache::ReadableTexture(SDL_Surface* pixels) {
    const Uint32 format = ReadableFormat(pixels->format->format);
    if (format == 0) return nullptr;
    return FilledTexture(_renderer, format, pixels->w, pixels->h, [&](void* target, int pitch) {
        return SDL_ConvertPixels(pixels->w, pixels->h, pixels->format->format, pixels->pixels,
                                 pixels->pitch, format, target, pitch) == 0;
    });
}

SDL_Texture* TextureCache::ScaledTexture(SDL_Surface* picture, const SDL_Rect& source, int width,
                                         int height) {
    // A plain copy: the colour and the blending are applied when the copy is drawn.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(picture, &blend);
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    const auto scale = [&](SDL_Surface* scaled) {
        SDL_Rect from = source;
        return SDL_BlitScaled(picture, &from, scaled, nullptr) == 0;
    };
    SDL_Texture* texture = nullptr;
    // The software renderer's texture in the picture's own format is scaled into where it
    // stands, with the bytes a copy made apart would give it (a plain copy does not read what
    // it covers).
    const Uint32 format = picture->format->format;
    if (_is_software && SDL_ISPIXELFORMAT_ALPHA(format) && ReadableFormat(format) == format) {
        texture = FilledTexture(_renderer, format, width, height, [&](void* pixels, int pitch) {
            SDL_Surface* scaled =
                SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, format);
            const bool is_scaled = scaled != nullptr && scale(scaled);
            SDL_FreeSurface(scaled);
            return is_scaled;
        });
    } else {
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
        if (scaled != nullptr && scale(scaled))
            texture = SDL_CreateTextureFromSurface(_renderer, scaled);
        SDL_FreeSurface(scaled);
    }
    SDL_SetSurfaceBlendMode(picture, blend);
    return texture;
}

TextureCache::Texture TextureCache::Scaled(const SpritePtr& sprite, const SDL_Rect& source,
                                           int width, int height) {
    const Texture whole = Of(sprite);
    if (!whole || (source.w == width && source.h == height) || width <= 0 || height <= 0)
        return whole;
    const ScaledKey key{whole.serial, source, width, height};
    auto found = _scaled.find(key);
    if (found != _scaled.end()) {
        found->second.last_sweep = _sweeps;
        return found->second.texture;
    }
    // The picture's pixels: the texture's own when the sprite handed them over to it.
    const auto cached = _textures.find(sprite.get());
    const bool is_in_texture = cached != _textures.end() && cached->second.is_readable;
    SDL_Surface* picture = nullptr;
    if (is_in_texture) {
        Uint32 format = 0;
        int w = 0;
        int h = 0;
        void* locked = nullptr;
        int pitch = 0;
        if (SDL_QueryTexture(whole.texture, &format, nullptr, &w, &h) == 0 &&
            SDL_LockTexture(whole.texture, nullptr, &locked, &pitch) == 0) {
            picture = SDL_CreateRGBSurfaceWithFormatFrom(locked, w, h, 32, pitch, format);
            if (picture == nullptr) SDL_UnlockTexture(whole.texture);
        }
    } else {
        picture = sprite->Surface();
    }
    if (picture == nullptr) return whole;
    SDL_Texture* texture = ScaledTexture(picture, source, width, height);
    if (is_in_texture) {
        SDL_FreeSurface(picture);
        SDL_UnlockTexture(whole.texture);
    }
    if (texture == nullptr) return whole;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const Texture made{texture, _next_serial++};
    _scaled.emplace(key, ScaledCopy{sprite, made, _sweeps});
    return made;
}

void TextureCache::Sweep() {
    ++_sweeps;
    for (auto it = _scaled.begin(); it != _scaled.end();) {
        // A copy of pixels its sprite no longer has (drawn over since) is never asked again.
        const std::shared_ptr<const Sprite> sprite = it->second.sprite.lock();
        const auto whole = sprite ? _textures.find(sprite.get()) : _textures.end();
        const bool is_stale =
            whole == _textures.end() || whole->second.texture.serial != it->first.serial;
        // With KEEP_SWEEPS at 1800, a copy last used at sweep 100 stays through sweep 1900 and is
        // freed at 1901.
        if (is_stale || _sweeps - it->second.last_sweep > KEEP_SWEEPS) {
            SDL_DestroyTexture(it->second.texture.texture);
            it = _scaled.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.sprite.expired()) {
            SDL_DestroyTexture(it->second.texture.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace kestrune
