// Any bytes as a downloaded picture: refused or decoded within the size limit, never a crash.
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
