/*
 * Collects the views ForEachFontRun hands out into a list of runs that own their text, treating an
 * empty fallback function as a font that has no glyphs.
 */
#include "platform/text/font_runs.hpp"

namespace kestrune {

std::vector<FontRun> SplitByFont(std::u32string_view text,
                                 const std::function<bool(char32_t)>& main_has,
                                 const std::function<bool(char32_t)>& fallback_has) {
    std::vector<FontRun> runs;
    ForEachFontRun(
        text, main_has, [&](char32_t c) { return fallback_has && fallback_has(c); },
        [&](std::u32string_view run, bool is_fallback) {
            runs.push_back({std::u32string(run), is_fallback});
        });
    return runs;
}

}  // namespace kestrune
