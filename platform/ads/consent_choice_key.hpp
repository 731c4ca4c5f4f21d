#pragma once

#include <string_view>

namespace kestrune {

// The key of the player's answer to the ads' privacy form in the preferences store: "consented"
// or "declined".
inline constexpr std::string_view CONSENT_CHOICE_KEY = "AdConsent";

}  // namespace kestrune
