#include "platform/render/texture_cache.hpp"

#include "platform/system/logger.hpp"

namespace kestrune {

namespace {

// Buckets made at once for what a game screen draws, so that neither list grows its table in
// a running game.
constexpr std::size_t TEXTURE_BUCKETS = 512;
constexpr std::size_t SCALED_BUCKETS = 2048;

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer)
    : _renderer(renderer), _textures(&_entries), _scaled(&_entries) {
    _textures.reserve(TEXTURE_BUCKETS);
    _scaled.reserve(SCALED_BUCKETS);
}

TextureCache::~TextureCache() {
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
        h = (h ^ static_cast<std::uint32_t>(value)) * 0x100000001B3ull;
    }
    return static_cast<std::size_t>(h ^ (h >> 29));
}

TextureCache::Texture TextureCache::Of(const SpritePtr& sprite) {
    // A picture that did not decode draws nothing (its debug line was written once).
    if (!sprite || sprite->Surface() == nullptr) return {};
    auto found = _textures.find(sprite.get());
    if (found != _textures.end()) {
        Cached& cached = found->second;
        if (!cached.sprite.expired()) {
            if (cached.version == sprite->Version()) return cached.texture;
            // Drawn over in place: the same texture takes the new pixels, under a new serial.
            // (Only when the texture keeps the picture's own pixel format.)
            const SDL_Surface* pixels = sprite->Surface();
            Uint32 format = 0;
            if (SDL_QueryTexture(cached.texture.texture, &format, nullptr, nullptr, nullptr) == 0 &&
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
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, sprite->Surface());
    if (texture == nullptr) {
        Logger::Log("painter: texture not made", SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const Texture made{texture, _next_serial++};
    _textures.emplace(sprite.get(), Cached{sprite, made, sprite->Version()});
    return made;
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
    SDL_Surface* picture = sprite->Surface();
    SDL_Surface* scaled =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, picture->format->format);
    if (scaled == nullptr) return whole;
    // A plain copy: the colour and the blending are applied when the copy is drawn.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(picture, &blend);
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_Rect from = source;
    const bool is_scaled = SDL_BlitScaled(picture, &from, scaled, nullptr) == 0;
    SDL_SetSurfaceBlendMode(picture, blend);
    SDL_Texture* texture = is_scaled ? SDL_CreateTextureFromSurface(_renderer, scaled) : nullptr;
    SDL_FreeSurface(scaled);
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
