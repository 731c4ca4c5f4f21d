#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// A stretch of text drawn with one font: the label's own, or the fallback for
// characters the own font lacks ("★", "✚", "—").
struct FontRun {
    std::u32string text;
    bool isFallback = false;
    bool operator==(const FontRun&) const = default;
};

// Splits text between the main font and the fallback. A character goes to the
// fallback only when the main font lacks it and the fallback has it; spaces stay
// with the run they are in, so a line is not cut into pieces needlessly.
std::vector<FontRun> SplitByFont(std::u32string_view text,
                                 const std::function<bool(char32_t)>& main_has,
                                 const std::function<bool(char32_t)>& fallback_has);

}  // namespace kestrune
