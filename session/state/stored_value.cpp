/*
 * Turns stored settings into text and back: booleans, whole numbers, UTC date-times and lists
 * joined by bars. The parsers of single values return nothing unless the whole text fits the form,
 * so a caller can tell an unreadable text from a real 0 or false. Only the boolean parser trims
 * blanks first; numbers and date-times must match from the first character to the last. The
 * functions share no state and can be called in any order.
 */
#include "session/state/stored_value.hpp"

#include <charconv>

#include "platform/system/utc_text.hpp"

namespace kestrune {

namespace {

constexpr std::string_view BLANKS = " \t\r\n\v\f";

// The result is a view into the caller's text, so it must not outlive that text. A text of blanks
// alone gives an empty view.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(BLANKS);
    return text.substr(first, last - first + 1);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Only ASCII letters are folded, whatever the locale: 'T' is 84, and 84 + 32 is 't'.
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

template <typename Int>
std::optional<Int> ParseWhole(std::string_view text) {
    Int value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12x" yields 12 and only the ptr
    // test refuses it. A number too large for Int, such as "3000000000" for int32_t, sets ec
    // instead.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Reads exactly `width` decimal digits at `text[pos]`.
std::optional<int> Digits(std::string_view text, size_t pos, size_t width) {
    int value = 0;
    // There is no length check here: ParseMoment has already made sure of 19 characters.
    for (size_t i = pos; i < pos + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::string FormatBool(bool value) {
    return value ? "True" : "False";
}

std::optional<bool> ParseBool(std::string_view text) {
    const auto word = Trim(text);
    if (EqualsIgnoringCase(word, "true")) return true;
    if (EqualsIgnoringCase(word, "false")) return false;
    return std::nullopt;
}

std::string FormatMoment(Moment moment) {
    return FormatUtc(moment, UtcLayout::Readable);
}

std::optional<Moment> ParseMoment(std::string_view text) {
    using namespace std::chrono;
    // "YYYY-MM-DD HH:MM:SS"; a 'T' between date and time is read too.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' ||
        (text[10] != ' ' && text[10] != 'T') || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const auto y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
    const auto h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
    if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)},
                              day{static_cast<unsigned>(*d)}};
    // ok() knows month lengths and leap years, so "2025-02-29 00:00:00" is refused here although
    // its digits are fine.
    if (!date.ok() || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
    return sys_days{date} + hours{*h} + minutes{*mi} + seconds{*s};
}

std::vector<std::string> SplitBars(std::string_view text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const auto bar = text.find('|', start);
        // For the last piece bar is npos, and substr cuts the huge length down to the rest of the
        // text. "a||b" gives "a", "" and "b".
        pieces.emplace_back(text.substr(start, bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return pieces;
}

std::string JoinBars(std::span<const std::string> pieces) {
    std::string text;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Bars inside a piece are not escaped, so a piece "a|b" would come back from SplitBars as
        // two.
        if (i > 0) text += '|';
        text += pieces[i];
    }
    return text;
}

std::optional<int32_t> ParseInt32(std::string_view text) {
    return ParseWhole<int32_t>(text);
}

std::optional<int64_t> ParseInt64(std::string_view text) {
    return ParseWhole<int64_t>(text);
}

}  // namespace kestrune
