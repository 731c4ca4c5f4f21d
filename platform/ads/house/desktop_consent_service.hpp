#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/ads/ad_event_queue.hpp"
#include "platform/ads/ad_settings.hpp"
#include "platform/ads/consent_choice_key.hpp"
#include "platform/ads/consent_service.hpp"
#include "platform/ads/house/house_ad_drawing.hpp"

namespace kestrune {

class SecurePrefs;
class Stage;

// The desktop's consent service. The house networks use no personal data, so under
// ConsentMode::NotRequired nobody is asked at start; under ConsentMode::Required the player is
// asked until an answer is stored. Either way its form is available (the options' privacy
// button opens it) and privacy options count as required: the answer can be changed at any
// time. The answer is kept in the preferences store, written in one transaction. The debug
// geography is for test devices, which a desktop never is, so it is not applied.
class DesktopConsentService final : public ConsentService {
  public:
    DesktopConsentService(Stage& stage, ConsentScreens& screens, SecurePrefs& prefs,
                          ConsentMode mode);

    void Update(const ConsentRequestParameters& parameters,
                std::function<void(std::optional<FormError> error)> on_updated) override;
    bool IsConsentFormAvailable() const override { return _is_updated; }
    ConsentStatus GetConsentStatus() const override;
    PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const override;
    void LoadConsentForm(FormLoaded on_loaded) override;
    void ShowPrivacyOptionsForm(FormDismissed on_dismissed) override;

    // The stored answer; nothing before the player gave one (or when the stored text is not
    // one of the two answers).
    std::optional<ConsentChoice> Choice() const;
    const ConsentRequestParameters& Parameters() const { return _parameters; }

  private:
    class Form;
    // Shows a form of `kind`; its answer is stored, then `on_dismissed` runs.
    void ShowForm(ConsentFormKind kind, FormDismissed on_dismissed);
    void Store(ConsentChoice choice);

    AdEventQueue _queue;
    ConsentScreens& _screens;
    SecurePrefs& _prefs;
    ConsentMode _mode;
    ConsentRequestParameters _parameters;
    bool _is_updated = false;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);  // for the forms it handed out
};

}  // namespace kestrune
