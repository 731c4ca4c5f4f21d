// Any bytes as a picture of the asset folder decoded in one pass: refused, or its rows written
// within the room given for its size, never a crash. The chunk reading, the sizes and the
// unfiltering are our own code (instrumented); the inflating is Debian's libdeflate.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/resources/whole_png.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::uint32_t MAX_SIDE = 256;
    constexpr std::size_t SLACK = 8;  // bytes past each row, which an RGBA picture leaves alone
    std::vector<unsigned char> room;
    std::size_t pitch = 0;
    bool has_alpha = false;
    const bool is_decoded = kestrune::DecodeWholePng(
        data, size, MAX_SIDE, [&](std::uint32_t width, std::uint32_t height, bool is_opaque) {
            if (width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE) std::abort();
            pitch = width * 4 + SLACK;
            has_alpha = !is_opaque;
            room.assign(pitch * height, 0xab);
            return kestrune::WholePngTarget{room.data(), pitch};
        });
    if (is_decoded && has_alpha) {
        for (std::size_t row = 0; row < room.size() / pitch; ++row) {
            for (std::size_t i = pitch - SLACK; i < pitch; ++i) {
                if (room[row * pitch + i] != 0xab) std::abort();
            }
        }
    }
    return 0;
}
