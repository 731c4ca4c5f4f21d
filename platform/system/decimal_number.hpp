#pragma once

#include <charconv>
#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <CLI/CLI.hpp>

namespace kestrune {

// The whole of `text` as one plain decimal number from `low` to `high` (an optional leading
// '-', no '+', no blanks, no other base); nothing otherwise.
template <std::integral T>
std::optional<T> ParseDecimal(std::string_view text, T low = std::numeric_limits<T>::min(),
                              T high = std::numeric_limits<T>::max()) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// The check of every number on a command line. The option parser on its own reads "010" as
// octal and "0x10" as hex, turns "-1" into the largest unsigned value and clips what does not
// fit, so the text is read here as a plain decimal number from `low` to `high` and handed on
// without its leading zeros. Use it with `transform`, which keeps the text it hands on.
template <std::integral T>
CLI::Validator DecimalNumber(T low = std::numeric_limits<T>::min(),
                             T high = std::numeric_limits<T>::max()) {
    std::string wanted = "a whole decimal number";
    if (high != std::numeric_limits<T>::max()) {
        wanted += " from " + std::to_string(low) + " to " + std::to_string(high);
    } else if (std::is_unsigned_v<T> || low != std::numeric_limits<T>::min()) {
        wanted += " from " + std::to_string(low) + " up";
    }
    return CLI::Validator(
        [low, high, wanted](std::string& text) -> std::string {
            const auto value = ParseDecimal<T>(text, low, high);
            if (!value) return "not " + wanted + ": " + text;
            text = std::to_string(*value);
            return {};
        },
        "");
}

}  // namespace kestrune
