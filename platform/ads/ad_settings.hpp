#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace kestrune {

// How a desktop ad network answers, so that each of the game's fallbacks can be seen: ads
// ("fill"), no ad to give ("nofill"), or a network that cannot be reached ("fail").
enum class AdFill { Fill, NoFill, Fail };

// Whether the consent service asks the player at start ("required") or only offers its form
// under the options ("not-required"); the desktop's ads use no personal data.
enum class ConsentMode { NotRequired, Required };

struct AdSettings {
    AdFill display = AdFill::Fill;
    AdFill video = AdFill::Fill;
    ConsentMode consent = ConsentMode::NotRequired;

    friend bool operator==(const AdSettings&, const AdSettings&) = default;
};

std::optional<AdFill> ParseAdFill(std::string_view text);
std::optional<ConsentMode> ParseConsentMode(std::string_view text);
std::string_view AdFillName(AdFill fill);
std::string_view ConsentModeName(ConsentMode mode);

// The command line's words for them: --ads for both networks, --display-ads and --video-ads
// for one of them (each wins over --ads), --consent.
struct AdOptions {
    std::string ads = "fill";
    std::string display_ads;  // empty: as --ads
    std::string video_ads;
    std::string consent = "not-required";

    // The settings the words name; the words were checked by the command line.
    AdSettings Settings() const;
};

// --ads, --display-ads, --video-ads and --consent, with the environment variables
// KESTRUNE_ADS, KESTRUNE_DISPLAY_ADS, KESTRUNE_VIDEO_ADS and KESTRUNE_CONSENT.
void AddAdOptions(CLI::App& cli, AdOptions& options);

}  // namespace kestrune
