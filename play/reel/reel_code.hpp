#pragma once

#include <cstdint>

namespace kestrune {

// What a reel's reports carry: which reel of which machine (both counted from 0, the reel from
// the left) and, in the report of a stop order, how many cells the reel still passes before it
// rests. Its number form is machine x 10 + reel + steps x 100, so machines and reels stay below
// ten.
struct ReelCode {
    std::int32_t machine = 0;
    std::int32_t reel = 0;
    std::int32_t steps = 0;

    constexpr std::int32_t Value() const { return machine * 10 + reel + steps * 100; }
    static constexpr ReelCode FromValue(std::int32_t value) {
        return {.machine = value % 100 / 10, .reel = value % 10, .steps = value / 100};
    }
    friend constexpr bool operator==(const ReelCode&, const ReelCode&) = default;
};

}  // namespace kestrune
