/*
 * Turns the words of the command line and the environment into ad settings. The option checks and
 * Settings() go through the same parsers, so a word that passes the check also parses later.
 * AddAdOptions ties the options to the strings of an AdOptions; Settings() is meant to be read
 * after the command line has been parsed into them.
 */
#include "platform/ads/ad_settings.hpp"

#include <CLI/CLI.hpp>

namespace kestrune {
namespace {

// A CLI11 check passes with an empty string; other text is the error shown to the user.
std::string CheckFill(const std::string& text) {
    return ParseAdFill(text) ? std::string() : "expected fill, nofill or fail";
}

std::string CheckConsent(const std::string& text) {
    return ParseConsentMode(text) ? std::string() : "expected required or not-required";
}

}  // namespace

// The match is exact and case-sensitive: "Fill" or an empty text gives nothing.
std::optional<AdFill> ParseAdFill(std::string_view text) {
    if (text == "fill") return AdFill::Fill;
    if (text == "nofill") return AdFill::NoFill;
    if (text == "fail") return AdFill::Fail;
    return std::nullopt;
}

std::optional<ConsentMode> ParseConsentMode(std::string_view text) {
    if (text == "not-required") return ConsentMode::NotRequired;
    if (text == "required") return ConsentMode::Required;
    return std::nullopt;
}

std::string_view AdFillName(AdFill fill) {
    switch (fill) {
        case AdFill::Fill:
            return "fill";
        case AdFill::NoFill:
            return "nofill";
        case AdFill::Fail:
            return "fail";
    }
    return "fill";
}

std::string_view ConsentModeName(ConsentMode mode) {
    return mode == ConsentMode::Required ? "required" : "not-required";
}

// An empty word does not parse and so falls back to `ads`: with ads "nofill" and video_ads "fill",
// display is NoFill and video is Fill.
AdSettings AdOptions::Settings() const {
    const AdFill both = ParseAdFill(ads).value_or(AdFill::Fill);
    return {.display = ParseAdFill(display_ads).value_or(both),
            .video = ParseAdFill(video_ads).value_or(both),
            .consent = ParseConsentMode(consent).value_or(ConsentMode::NotRequired)};
}

// The options keep references into `options`, which must stay in place until `cli` has parsed.
void AddAdOptions(CLI::App& cli, AdOptions& options) {
    cli.add_option("--ads", options.ads,
                   "How both ad networks answer: fill (ads), nofill (none to give) or fail "
                   "(cannot be reached)")
        ->type_name("MODE")
        ->envname("KESTRUNE_ADS")
        ->check(CheckFill)
        ->capture_default_str();
    // No default is captured, since empty means that --ads decides. A value from
    // KESTRUNE_DISPLAY_ADS also wins over --ads, even when --ads is on the command line.
    cli.add_option(
           "--display-ads", options.display_ads,
           "The display network alone (banner, interstitial, rewarded ad): fill, nofill or fail")
        ->type_name("MODE")
        ->envname("KESTRUNE_DISPLAY_ADS")
        ->check(CheckFill);
    cli.add_option("--video-ads", options.video_ads,
                   "The video network alone: fill, nofill or fail")
        ->type_name("MODE")
        ->envname("KESTRUNE_VIDEO_ADS")
        ->check(CheckFill);
    cli.add_option("--consent", options.consent,
                   "required: the privacy form asks at start until answered; not-required: it "
                   "is only under Options")
        ->type_name("MODE")
        ->envname("KESTRUNE_CONSENT")
        ->check(CheckConsent)
        ->capture_default_str();
}

}  // namespace kestrune
