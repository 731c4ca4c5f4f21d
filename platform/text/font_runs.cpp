#include "platform/text/font_runs.hpp"

namespace kestrune {

std::vector<FontRun> SplitByFont(std::u32string_view text,
                                 const std::function<bool(char32_t)>& main_has,
                                 const std::function<bool(char32_t)>& fallback_has) {
    std::vector<FontRun> runs;
    for (char32_t c : text) {
        bool is_fallback = false;
        if (c == U' ' && !runs.empty()) {
            is_fallback = runs.back().isFallback;
        } else if (!main_has(c) && fallback_has && fallback_has(c)) {
            is_fallback = true;
        }
        if (runs.empty() || runs.back().isFallback != is_fallback)
            runs.push_back({{}, is_fallback});
        runs.back().text.push_back(c);
    }
    return runs;
}

}  // namespace kestrune
