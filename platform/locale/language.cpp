/*
 * Turns the system's locale settings into one short language code. Language picks a single locale
 * name, from the environment first and from SDL when no variable is usable; LanguageCode splits it
 * into lower-case parts, checks for traditional Chinese and looks the first part up in the table.
 * The first usable setting decides even when the table lacks its language: the answer is then "en"
 * and later settings are not read.
 */
#include "platform/locale/language.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <vector>

#include <SDL.h>

namespace kestrune {
namespace {

struct LanguageEntry {
    std::string_view language;
    std::string_view code;
};

// Languages the cross-promotion server knows; everything else is English.
constexpr std::array<LanguageEntry, 16> LANGUAGE_CODES{{
    {"ar", "ar"},
    {"zh", "zh"},
    {"fr", "fr"},
    {"de", "de"},
    {"id", "id"},
    {"in", "id"},  // the old code for Indonesian, still reported by some systems
    {"it", "it"},
    {"ja", "ja"},
    {"ko", "ko"},
    {"pt", "pt"},
    {"ru", "ru"},
    {"es", "es"},
    {"th", "th"},
    {"tr", "tr"},
    {"vi", "vi"},
    {"en", "en"},
}};

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// "zh_Hant_TW.UTF-8@x" -> {"zh", "hant", "tw"}: the part before '.' or '@', split at '_' or '-'.
std::vector<std::string> LocaleParts(std::string_view locale) {
    // find returns npos, the largest size_t, for a missing mark, so min picks the mark that comes
    // first and substr keeps the whole name when there is neither.
    locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
    std::vector<std::string> parts;
    while (!locale.empty() && parts.size() < 4) {
        const size_t cut = std::min(locale.find('_'), locale.find('-'));
        parts.push_back(Lower(locale.substr(0, cut)));
        if (cut == std::string_view::npos) break;
        locale.remove_prefix(cut + 1);
    }
    return parts;
}

// A script part decides at once, while a region counts only if no script follows: "zh_Hans_HK"
// returns false at "hans" before "hk" is seen. Part 0 is the language, so the loop starts at 1.
bool IsTraditionalChinese(const std::vector<std::string>& parts) {
    bool traditional = false;
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == "hant") return true;
        if (parts[i] == "hans") return false;
        if (parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo") traditional = true;
    }
    return traditional;
}

// A usable locale setting: set, not empty, and not the "no locale" names.
bool IsUsable(const char* value) {
    if (value == nullptr || value[0] == '\0') return false;
    const std::string_view text(value);
    return text != "C" && text != "POSIX" && text.substr(0, 2) != "C.";
}

}  // namespace

std::string LanguageCode(std::string_view locale) {
    const std::vector<std::string> parts = LocaleParts(locale);
    if (parts.empty()) return "en";
    if (parts[0] == "zh" && IsTraditionalChinese(parts)) return "tw";
    for (const LanguageEntry& entry : LANGUAGE_CODES) {
        if (parts[0] == entry.language) return std::string(entry.code);
    }
    return "en";
}

std::string Language() {
    if (const char* list = std::getenv("LANGUAGE"); IsUsable(list)) {
        // A colon-separated list in order of preference; the first entry decides.
        const std::string_view text(list);
        // "de:fr" gives "de"; without a colon the whole text is used.
        return LanguageCode(text.substr(0, text.find(':')));
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); IsUsable(value)) return LanguageCode(value);
    }
    std::string code = "en";
    // SDL ends the array with an entry whose language is null, so an empty list keeps "en". The
    // strings are copied into name before the array is freed.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language != nullptr) {
            std::string name = locales[0].language;
            if (locales[0].country != nullptr) name = name + "_" + locales[0].country;
            code = LanguageCode(name);
        }
        SDL_free(locales);
    }
    return code;
}

}  // namespace kestrune
