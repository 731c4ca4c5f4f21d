#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Surface;

namespace kestrune {

// A decoded picture kept in memory as a 32-bit RGBA surface. Textures are made
// from it by the painter of each renderer, lazily, so a sprite needs no window.
// A sprite of the asset folder keeps its file's bytes and decodes them the first time its
// pixels are asked for (the first time it is drawn): what is built but never shown, like
// the lobby's far pages, costs no decoding and no pixels.
class Sprite {
  public:
    // Takes ownership of the surface (converted to RGBA when it is not already).
    // Gives nullptr for a null surface or one that cannot be converted.
    static std::shared_ptr<Sprite> FromSurface(SDL_Surface* surface, std::string path = {},
                                               std::array<int, 4> border = {});
    // A whole PNG or JPEG picture (checked as DecodeSurface checks it, `max_side` the limit of
    // its sides) decoded on first use; its size is the one its header claims. nullptr when
    // the checks refuse it. A picture that then fails to decode draws nothing.
    static std::shared_ptr<Sprite> Deferred(std::vector<unsigned char> encoded, std::string path,
                                            std::array<int, 4> border, std::uint32_t max_side);
    // A PNG or JPEG picture in memory (a downloaded banner); nullptr for other formats, for a PNG
    // cut short, when it does not decode, is larger than MAX_ENCODED_BYTES or claims more than
    // MAX_DECODED_SIDE pixels on a side.
    static std::shared_ptr<Sprite> Decode(const void* data, std::size_t size);
    // The same checks for a picture of any length (a sprite file of the asset folder, read
    // whole), with `max_side` as the limit of its sides. The surface is the caller's. `is_own`:
    // a picture of the asset folder, whose data checksums are not checked again.
    static SDL_Surface* DecodeSurface(const void* data, std::size_t size, std::uint32_t max_side,
                                      bool is_own = false);
    // The size a PNG or JPEG picture claims in its header, read before anything is decoded;
    // nothing for other formats.
    struct ClaimedSize {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
    };
    static std::optional<ClaimedSize> HeaderSize(const void* data, std::size_t size);
    static constexpr std::size_t MAX_ENCODED_BYTES = 16u << 20;
    static constexpr std::uint32_t MAX_DECODED_SIDE = 4096;
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // The resource path it was loaded from ("Images/bt_spin"); empty for pictures made in memory.
    const std::string& Path() const { return _path; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // Nine-patch border in pixels: left, bottom, right, top.
    const std::array<int, 4>& Border() const { return _border; }
    // The pixels, decoded now when they were deferred (or let go since); nullptr when they do
    // not decode.
    SDL_Surface* Surface() const;
    // False while a deferred picture waits for its first use.
    bool IsDecoded() const { return _is_decoded; }
    // A picture of the asset folder can let go of its decoded pixels once a texture holds them:
    // they are decoded again from the file's bytes if they are asked for once more. A picture
    // made in memory cannot (ReleasePixels does nothing then).
    bool CanDecodeAgain() const { return !_encoded.empty(); }
    void ReleasePixels() const;
    // A picture of the asset folder decoded straight into 32-bit RGBA pixels of its size that the
    // caller holds (a texture's), when the fast decoder takes it and no pixels are held: the
    // sprite then keeps no copy. False otherwise, the pixels perhaps partly written; Surface()
    // still decodes it the general way then.
    bool DecodeInto(void* pixels, int pitch) const;
    // Whether decoded pixels are held now (for tests and diagnostics).
    bool HoldsPixels() const { return _surface != nullptr; }
    // A picture made in memory may be drawn over by its maker (a label's text set again);
    // it then marks it changed, and painters make its texture again.
    void MarkChanged() { ++_version; }
    std::uint64_t Version() const { return _version; }

  private:
    Sprite(SDL_Surface* surface, std::string path, std::array<int, 4> border);
    Sprite(std::vector<unsigned char> encoded, int width, int height, std::string path,
           std::array<int, 4> border, std::uint32_t max_side);

    // Decoded on first use from the file's bytes, which are kept to decode again.
    mutable SDL_Surface* _surface;
    std::vector<unsigned char> _encoded;
    mutable bool _is_decoded = true;
    mutable bool _is_broken = false;  // did not decode: not tried again
    std::uint32_t _max_side = 0;
    std::string _path;
    int _width;
    int _height;
    std::array<int, 4> _border;
    std::uint64_t _version = 0;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace kestrune
