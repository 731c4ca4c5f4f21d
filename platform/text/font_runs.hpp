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
    bool is_fallback = false;
    bool operator==(const FontRun&) const = default;
};

// Splits text between the main font and the fallback. A character goes to the
// fallback only when the main font lacks it and the fallback has it; spaces stay
// with the run they are in, so a line is not cut into pieces needlessly.
std::vector<FontRun> SplitByFont(std::u32string_view text,
                                 const std::function<bool(char32_t)>& main_has,
                                 const std::function<bool(char32_t)>& fallback_has);

// The same runs, each handed to `visit(run, is_fallback)` as a view into `text`, without
// building a list.
template <class MainHas, class FallbackHas, class Visit>
void ForEachFontRun(std::u32string_view text, MainHas&& main_has, FallbackHas&& fallback_has,
                    Visit&& visit) {
    std::size_t start = 0;
    bool is_run_fallback = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        bool is_fallback = false;
        if (c == U' ' && i > 0) {
            is_fallback = is_run_fallback;
        } else if (!main_has(c) && fallback_has(c)) {
            is_fallback = true;
        }
        if (i > 0 && is_fallback != is_run_fallback) {
            visit(text.substr(start, i - start), is_run_fallback);
            start = i;
        }
        is_run_fallback = is_fallback;
    }
    if (start < text.size()) visit(text.substr(start), is_run_fallback);
}

}  // namespace kestrune
