/*
 * Converts a machine's three reel stops to text for storage and back, builds the key they are
 * filed under, and picks one machine's part out of a default-stops text. What StoredStopsText
 * writes, ParseStoredStops reads back, provided each stop still lies inside its strip. Bad text
 * gives an empty optional, not an exception.
 */
#include "engine/stored_stops.hpp"

#include <charconv>

namespace kestrune {

namespace {

// Three indexes of at most ten digits and two bars fit easily.
constexpr size_t MAX_TEXT = 64;

std::optional<int32_t> ParseIndex(std::string_view piece) {
    if (piece.empty()) return std::nullopt;
    int32_t value = 0;
    const char* end = piece.data() + piece.size();
    const auto [ptr, ec] = std::from_chars(piece.data(), end, value);
    // Both tests are needed: 12x converts without an error but leaves ptr short of end, while a
    // number too big for int32_t is reported in ec.
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

std::string StoredStopsKey(int32_t theme_number, int32_t machine) {
    return "Reel" + std::to_string(theme_number) + "_" + std::to_string(machine + 1);
}

std::string StoredStopsText(const Stops& stops) {
    return std::to_string(stops[0]) + "|" + std::to_string(stops[1]) + "|" +
           std::to_string(stops[2]);
}

std::optional<Stops> ParseStoredStops(std::string_view text,
                                      std::span<const int32_t, 3> strip_lengths, char separator) {
    if (text.size() > MAX_TEXT) return std::nullopt;
    Stops stops{};
    for (size_t r = 0; r < 3; ++r) {
        const size_t bar = text.find(separator);
        const bool last = r == 2;
        // Pieces 0 and 1 must be followed by a separator and piece 2 must not, so 1|2 and 1|2|3|4
        // are both refused.
        if (last != (bar == std::string_view::npos)) return std::nullopt;
        const auto index = ParseIndex(last ? text : text.substr(0, bar));
        if (!index || *index < 0 || *index >= strip_lengths[r]) return std::nullopt;
        stops[r] = *index;
        if (!last) text.remove_prefix(bar + 1);
    }
    return stops;
}

std::string_view DefaultStopsPart(std::string_view defaults, int32_t machine) {
    std::string_view part = defaults;
    for (int32_t m = 0;; ++m) {
        const size_t mark = defaults.find('?');
        part = defaults.substr(0, mark);
        // Machine 1 of 2|10|6?10|8|4 drops the first part and returns 10|8|4; machine 5 runs out
        // of marks and gets that same last part.
        if (m == machine || mark == std::string_view::npos) return part;
        defaults.remove_prefix(mark + 1);
    }
}

}  // namespace kestrune
