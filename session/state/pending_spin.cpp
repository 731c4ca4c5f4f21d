/*
 * Turns an unpaid spin into one line of stored text and back. Reading checks the length, the
 * number of parts and each figure, and gives nothing at the first failure, so no half-read spin
 * gets out. Writing checks nothing: only a spin with one to four machines reads back.
 */
#include "session/state/pending_spin.hpp"

#include "platform/system/decimal_number.hpp"

namespace kestrune {

namespace {

constexpr std::size_t MAX_TEXT = 256;
constexpr std::size_t MAX_RESTS = 4;
constexpr int32_t MAX_THEME = 14;
constexpr int32_t MAX_STOP = 10'000;  // far beyond any strip; the reels check their own

// Empty parts are kept: "5;;2" gives "5", "" and "2", and an empty text gives one empty part. The
// parts are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? text.npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

std::string FormatPendingSpin(const PendingSpin& spin) {
    std::string text = std::to_string(spin.win) + ";" + std::to_string(spin.theme) + ";" +
                       std::to_string(spin.bet_index);
    for (const Stops& stops : spin.rest)
        text += ";" + StoredStopsText(stops);
    return text;
}

// For example, "500;3;2;10|4|7" is a win of 500 on theme 3 at bet index 2, with one machine
// stopped at 10, 4 and 7.
std::optional<PendingSpin> ParsePendingSpin(std::string_view text) {
    if (text.empty() || text.size() > MAX_TEXT) return std::nullopt;
    const auto parts = Split(text, ';');
    // Three figures and one to four machines make 4 to 7 parts.
    if (parts.size() < 4 || parts.size() > 3 + MAX_RESTS) return std::nullopt;
    const auto win = ParseDecimal<int64_t>(parts[0], 0);
    const auto theme = ParseDecimal<int32_t>(parts[1], 1, MAX_THEME);
    // No upper limit is set here, so an index past the bet table still parses.
    const auto bet = ParseDecimal<int32_t>(parts[2], 0);
    if (!win || !theme || !bet) return std::nullopt;
    PendingSpin spin{.win = *win, .theme = *theme, .bet_index = *bet, .rest = {}};
    for (std::size_t i = 3; i < parts.size(); ++i) {
        const auto stops = Split(parts[i], '|');
        if (stops.size() != 3) return std::nullopt;
        Stops rest{};
        for (std::size_t r = 0; r < 3; ++r) {
            const auto stop = ParseDecimal<int32_t>(stops[r], 0, MAX_STOP);
            if (!stop) return std::nullopt;
            rest[r] = *stop;
        }
        spin.rest.push_back(rest);
    }
    return spin;
}

}  // namespace kestrune
