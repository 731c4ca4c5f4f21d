// Any bytes as a downloaded picture: refused or decoded within the size limit, never a crash.
//
// What the coverage guides: only our own code is built with the fuzzer's instrumentation, that
// is the header check in front of the decoder (ReadPictureFormat: the PNG signature and its
// IHDR, the JPEG markers up to the frame header, the WebP file header and its first chunk, the
// side limit on the claimed size) and the size check of the decoded surface. The decode itself
// (SDL_image's PNG, JPEG and WebP loaders over Debian's libpng, libjpeg-turbo and libwebp) is
// linked as the system ships it, uninstrumented: every
// input that passes the header check is decoded, so a crash or a sanitizer report there is still
// found, but the fuzzer is blind to the paths inside those libraries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/resources/sprite.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kestrune::SpritePtr sprite = kestrune::Sprite::Decode(data, size);
    if (sprite && (sprite->Width() <= 0 || sprite->Height() <= 0 ||
                   sprite->Width() > static_cast<int>(kestrune::Sprite::MAX_DECODED_SIDE) ||
                   sprite->Height() > static_cast<int>(kestrune::Sprite::MAX_DECODED_SIDE)))
        std::abort();
    return 0;
}
