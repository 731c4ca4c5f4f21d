/*
 * Runs the display network's ads for one component: the consent forms, the network's start, one
 * bottom banner and one interstitial held in advance. InitAds sends the consent request and starts
 * the network without waiting for its answer; each completed start asks for a banner and an
 * interstitial, and a consent or privacy form that closes without error starts it again. Answers
 * arrive through callbacks that hold a Ref to the component and do nothing once it is gone. The
 * two stored callbacks are emptied before they run, so each is run at most once.
 */
#include "services/ads/display_ads_script.hpp"

#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/element.hpp"
#include "platform/core/ref.hpp"
#include "services/ads/ad_ids.hpp"

namespace kestrune {
namespace {

template <std::size_t N>
std::vector<std::string> ListOf(const std::array<std::string_view, N>& ids) {
    // The range constructor builds a string from each view, a conversion that string_view does not
    // make implicitly.
    return {ids.begin(), ids.end()};
}

}  // namespace

LogSink ConsentErrorLog() {
    return [](std::string_view line) { std::cerr << "kestrune: " << line << '\n'; };
}

DisplayAdsScript::DisplayAdsScript(Element& element, DisplayAdNetwork& network,
                                   ConsentService* consent, LogSink error_log)
    : Component(element), _network(network), _consent(consent), _error_log(std::move(error_log)) {}

void DisplayAdsScript::InitAds(std::function<void(float)> callback) {
    // 1. What this player must be asked, as the testers' phones see it from the EEA.
    if (_consent != nullptr) {
        const ConsentRequestParameters parameters{
            .is_tagged_for_under_age_of_consent = false,
            .debug_settings = {.geography = DebugGeography::EEA,
                               .test_device_hashed_ids = ListOf(CONSENT_TEST_DEVICES)}};
        _consent->Update(parameters, [self = Ref<DisplayAdsScript>(this)](auto error) {
            if (DisplayAdsScript* script = self.Get()) script->OnConsentInfoUpdated(error);
        });
    }
    // 2. Without waiting for that answer: events on the main thread, the testers' phones.
    _network.SetDeliverEventsOnMainThread(true);
    _network.SetRequestConfiguration(
        {.test_device_ids = ListOf(DISPLAY_TEST_DEVICES), .is_same_app_key_enabled = false});
    // 3-4.
    _callback_init = std::move(callback);
    // The callback must be stored by now: HandleAdLoaded is what runs it, and a banner that loads
    // while it is empty reports its height to nobody.
    InitializeNetwork();
}

// Called by InitAds and again after either form closes without error. The banner and interstitial
// requested here replace the ones already held, so calling it again leaves no second banner
// behind. The status the network reports is not looked at.
void DisplayAdsScript::InitializeNetwork() {
    _network.Initialize([self = Ref<DisplayAdsScript>(this)](const InitializationStatus&) {
        DisplayAdsScript* script = self.Get();
        if (script == nullptr) return;
        script->RequestBanner();
        script->RequestAndLoadInterstitialAd();
    });
}

void DisplayAdsScript::OnConsentInfoUpdated(std::optional<FormError> error) {
    // An error ends the consent flow here. The network's start does not depend on it, since
    // InitAds has already made it.
    if (error) return LogError("consent information", *error);
    if (_consent->IsConsentFormAvailable()) LoadConsentForm();
}

void DisplayAdsScript::LoadConsentForm() {
    _consent->LoadConsentForm([self = Ref<DisplayAdsScript>(this)](auto form, auto error) {
        if (DisplayAdsScript* script = self.Get()) script->OnLoadConsentForm(form, error);
    });
}

void DisplayAdsScript::OnLoadConsentForm(std::shared_ptr<ConsentForm> consentForm,
                                         std::optional<FormError> error) {
    if (error) return LogError("consent form", *error);
    _consentForm = std::move(consentForm);
    // The form is kept even when it is not shown. Only the status Required puts it on screen; a
    // player who has already answered, or need not be asked, sees nothing.
    if (_consentForm == nullptr || _consent->GetConsentStatus() != ConsentStatus::Required) return;
    _consentForm->Show([self = Ref<DisplayAdsScript>(this)](auto shown_error) {
        if (DisplayAdsScript* script = self.Get()) script->OnShowForm(shown_error);
    });
}

void DisplayAdsScript::OnShowForm(std::optional<FormError> error) {
    if (error) return LogError("consent form", *error);
    InitializeNetwork();
}

// Loads a form first, as the consent flow does, but then shows the options whatever the consent
// status is, because here the player has asked for them.
void DisplayAdsScript::ShowPrivacyOptionsForm() {
    if (_consent == nullptr) return;
    _consent->LoadConsentForm([self = Ref<DisplayAdsScript>(this)](auto form, auto error) {
        if (DisplayAdsScript* script = self.Get()) script->OnLoadPrivacyOptionsForm(form, error);
    });
}

void DisplayAdsScript::OnLoadPrivacyOptionsForm(std::shared_ptr<ConsentForm> consentForm,
                                                std::optional<FormError> error) {
    if (error) return LogError("privacy options form", *error);
    _consentForm = std::move(consentForm);
    // The service shows its own options form; the form kept in the line above is not the one
    // shown.
    _consent->ShowPrivacyOptionsForm([self = Ref<DisplayAdsScript>(this)](auto shown_error) {
        DisplayAdsScript* script = self.Get();
        if (script == nullptr) return;
        if (shown_error) return script->LogError("privacy options form", *shown_error);
        script->InitializeNetwork();
    });
}

bool DisplayAdsScript::IsConsentFormAvailable() const {
    return _consent != nullptr && _consent->IsConsentFormAvailable();
}

bool DisplayAdsScript::IsPrivacyOptionRequired() const {
    return _consent != nullptr && _consent->GetPrivacyOptionsRequirementStatus() ==
                                      PrivacyOptionsRequirementStatus::Required;
}

bool DisplayAdsScript::IsActiveAndEnabled() const {
    return GetElement().IsActiveInHierarchy();
}

void DisplayAdsScript::RequestBanner() {
    // Measured anew for each banner, so a banner requested after the window has changed gets the
    // width of that moment.
    const BannerSize size = _network.PortraitAnchoredAdaptiveBannerSize(BannerSize::FULL_WIDTH);
    // The banner before this one goes, so that only one stands at the bottom.
    if (bannerView != nullptr) bannerView->Destroy();
    bannerView = _network.CreateBanner(BANNER_UNIT_ID, size, BannerPosition::Bottom);
    if (bannerView == nullptr) return;
    const Ref<DisplayAdsScript> self(this);
    BannerEvents& events = bannerView->Events();
    events.on_loaded = [self] {
        if (DisplayAdsScript* script = self.Get()) script->HandleAdLoaded();
    };
    events.on_failed_to_load = [self](const AdError& error) {
        if (DisplayAdsScript* script = self.Get()) script->HandleAdFailedToLoad(error);
    };
    events.on_opened = [self] {
        if (DisplayAdsScript* script = self.Get()) script->HandleAdOpened();
    };
    events.on_closed = [self] {
        if (DisplayAdsScript* script = self.Get()) script->HandleAdClosed();
    };
    // Comes last, after the four handlers are connected: an answer given during this call would
    // otherwise find no handler, and the layout would miss its height.
    bannerView->LoadAd(AdRequest{});
}

void DisplayAdsScript::HandleAdLoaded() {
    // Only the first banner sizes the layout.
    if (!_callback_init || bannerView == nullptr) return;
    // Taken out of the member before the call, so a callback that leads to another banner load
    // cannot be run a second time.
    auto callback = std::exchange(_callback_init, nullptr);
    callback(bannerView->GetHeightInPixels());
}

void DisplayAdsScript::HandleAdFailedToLoad(const AdError& /*args*/) {}

void DisplayAdsScript::RequestAndLoadInterstitialAd() {
    if (interstitialAd != nullptr) {
        interstitialAd->Destroy();
        interstitialAd.reset();
    }
    // Set before the request, because the answer clears it. If the network answered within the
    // call and the flag were set afterwards, it would stay true and RequestInterstitialIfNone
    // would not ask again.
    _is_interstitial_loading = true;
    _network.LoadInterstitial(
        INTERSTITIAL_UNIT_ID, AdRequest{},
        [self = Ref<DisplayAdsScript>(this)](std::unique_ptr<InterstitialAd> ad, auto error) {
            DisplayAdsScript* script = self.Get();
            if (script == nullptr) return;
            script->_is_interstitial_loading = false;
            // A failed load is not tried again until the next interstitial is due.
            if (error || ad == nullptr) return;
            // Two loads can overlap, since this method does not check the loading flag itself. The
            // ad that arrives later replaces the one that arrived first.
            if (script->interstitialAd != nullptr) script->interstitialAd->Destroy();
            script->interstitialAd = std::move(ad);
            FullScreenAdEvents& events = script->interstitialAd->Events();
            events.on_closed = [self] {
                if (DisplayAdsScript* shown = self.Get()) shown->OnInterstitialEnded();
            };
            events.on_failed_to_show = [self](const AdError&) {
                if (DisplayAdsScript* shown = self.Get()) shown->OnInterstitialEnded();
            };
            // Opened, impression, clicked and paid: nothing to do, nothing recorded.
        });
}

void DisplayAdsScript::RequestInterstitialIfNone() {
    // An ad that is held but can no longer be shown counts as none here, and the request then
    // destroys it.
    if (!IsInterstitialLoaded() && !_is_interstitial_loading) RequestAndLoadInterstitialAd();
}

void DisplayAdsScript::OnInterstitialEnded() {
    if (auto callback = std::exchange(_callback_interstitial, nullptr)) callback();
    RequestAndLoadInterstitialAd();
}

bool DisplayAdsScript::IsInterstitialLoaded() const {
    return interstitialAd != nullptr && interstitialAd->CanShowAd();
}

void DisplayAdsScript::ShowInterstitial(std::function<void()> callback) {
    // A callback still waiting from an earlier interstitial is dropped without being run.
    _callback_interstitial = nullptr;
    if (IsInterstitialLoaded()) {
        // Stored before Show, so that a failure reported during that call still finds it and the
        // game goes on.
        _callback_interstitial = std::move(callback);
        interstitialAd->Show();
        return;
    }
    if (callback) callback();
    RequestAndLoadInterstitialAd();
}

void DisplayAdsScript::LogError(std::string_view what, const FormError& error) const {
    if (_error_log) {
        // For "consent form", the message "No network" and code 2, the line reads "consent:
        // consent form: No network (2)"; the default sink puts "kestrune: " in front.
        _error_log("consent: " + std::string(what) + ": " + error.message + " (" +
                   std::to_string(error.code) + ")");
    }
}

}  // namespace kestrune
