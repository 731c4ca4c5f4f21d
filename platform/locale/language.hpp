#pragma once

#include <string>
#include <string_view>

namespace kestrune {

// Two-letter code of the player's language, for the cross-promotion request:
// "ar", "zh", "tw" (traditional Chinese), "fr", "de", "id", "it", "ja", "ko",
// "pt", "ru", "es", "th", "tr", "vi", and "en" for every other language.
// Read from LANGUAGE, LC_ALL, LC_MESSAGES, LANG, then SDL's preferred locales.
std::string Language();

// The code for one locale name such as "pt_BR.UTF-8", "zh-Hant-HK" or "de".
std::string LanguageCode(std::string_view locale);

}  // namespace kestrune
