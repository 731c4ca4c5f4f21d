// The credits record reader on arbitrary bytes: it must never read out of bounds, and whatever
// it accepts must write back to a stream it reads the same way. Each input is also tried as a
// patch over a good record, so the search reaches the later fields without a seed corpus.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "session/state/player_record.hpp"

namespace {

void Decode(std::span<const uint8_t> bytes) {
    const auto record = kestrune::DecodePlayerData(bytes);
    if (record) {
        const auto again = kestrune::DecodePlayerData(kestrune::EncodePlayerData(*record));
        if (!again || !(*again == *record)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Decode(std::span(data, size));
    if (size >= 2) {
        // byte 0: where the patch starts; byte 1: how the length changes; the rest: the patch
        auto bytes = kestrune::EncodePlayerData({.credit = 2500, .vip = 0});
        const size_t at = data[0] % bytes.size();
        for (size_t i = 2; i < size && at + i - 2 < bytes.size(); ++i)
            bytes[at + i - 2] = data[i];
        const int change = static_cast<int8_t>(data[1]) / 16;  // -8 to 7 bytes
        if (change < 0) {
            bytes.resize(bytes.size() - std::min(bytes.size(), static_cast<size_t>(-change)));
        } else {
            bytes.insert(bytes.end(), static_cast<size_t>(change), data[1]);
        }
        Decode(bytes);
    }
    return 0;
}
