#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/ads/consent_service.hpp"
#include "platform/ads/display_ad_network.hpp"
#include "platform/core/component.hpp"
#include "platform/system/logger.hpp"

namespace kestrune {

// Where the consent flow's errors go: one line each on the error log (stderr), in every build.
LogSink ConsentErrorLog();

// The display network's side of the game: the consent flow, the network's start, the bottom
// banner (the first one loaded reports its height) and the interstitial. One on the stage's
// root; the controller's ads (`GameAds`) reach it. The network and the consent service
// outlive it. Main thread only.
class DisplayAdsScript final : public Component {
  public:
    DisplayAdsScript(Element& element, DisplayAdNetwork& network, ConsentService* consent,
                     LogSink error_log = ConsentErrorLog());
    std::string_view Kind() const override { return "DisplayAdsScript"; }

    // Starts the consent flow and the network; `callback` gets the first loaded banner's height
    // in pixels.
    void InitAds(std::function<void(float)> callback);
    bool IsInterstitialLoaded() const;
    // Shows the interstitial and runs `callback` when it closes or fails; with none ready runs
    // `callback` at once and asks for another.
    void ShowInterstitial(std::function<void()> callback);
    void RequestBanner();
    void RequestAndLoadInterstitialAd();
    // Asks for an interstitial when none is held or on its way, so that the next one due can
    // be shown after a load that found none.
    void RequestInterstitialIfNone();
    void ShowPrivacyOptionsForm();
    bool IsConsentFormAvailable() const;
    bool IsPrivacyOptionRequired() const;
    // Whether it can show ads now: its element is active.
    bool IsActiveAndEnabled() const;

    void OnConsentInfoUpdated(std::optional<FormError> error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<ConsentForm> consentForm,
                           std::optional<FormError> error);
    void OnShowForm(std::optional<FormError> error);
    void OnLoadPrivacyOptionsForm(std::shared_ptr<ConsentForm> consentForm,
                                  std::optional<FormError> error);
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const AdError& args);
    void HandleAdOpened() {}
    void HandleAdClosed() {}

    std::unique_ptr<BannerAd> bannerView;  // the banner now on screen
    std::unique_ptr<InterstitialAd> interstitialAd;

  private:
    std::function<void()> _callback_interstitial;  // of the interstitial now on screen
    std::function<void(float)> _callback_init;     // until the first banner loaded
    std::shared_ptr<ConsentForm> _consentForm;

    // The network's start, and a banner and an interstitial once it has started.
    void InitializeNetwork();
    void OnInterstitialEnded();
    void LogError(std::string_view what, const FormError& error) const;

    DisplayAdNetwork& _network;
    ConsentService* _consent;
    LogSink _error_log;
    bool _is_interstitial_loading = false;
};

}  // namespace kestrune
