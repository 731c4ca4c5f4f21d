/*
 * Pure helpers for a counting number display: one renders an integer with comma groups, the other
 * picks the size of the next step.
 */
#include "play/widgets/number_format.hpp"

#include <array>
#include <utility>

namespace kestrune {

std::string FormatNumber(std::int64_t value) {
    // Work on the magnitude as unsigned so the most negative value formats too.
    const bool is_negative = value < 0;
    std::uint64_t magnitude =
        is_negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // Filled from the end, since digits come out lowest first. The longest result, 19 digits, 6
    // commas and a minus sign, takes 26 of the 32 characters.
    std::array<char, 32> buffer{};
    std::size_t at = buffer.size();
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0) buffer[--at] = ',';
        buffer[--at] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    if (is_negative) buffer[--at] = '-';
    return std::string(buffer.data() + at, buffer.size() - at);
}

std::int64_t CountStep(std::int64_t diff) {
    static constexpr std::array<std::pair<std::int64_t, std::int64_t>, 7> STEPS{{
        {5'000'000, 1'234'321},
        {500'000, 234'321},
        {50'000, 34'321},
        {5'000, 4'321},
        {500, 321},
        {50, 31},
        {10, 3},
    }};
    // Bounds run from high to low and the first one exceeded decides: 60 left gives 31, then 29
    // left gives 3. The bounds are exclusive, so exactly 10 left falls through to 1.
    for (const auto& [above, step] : STEPS) {
        if (diff > above) return step;
    }
    return 1;
}

}  // namespace kestrune
