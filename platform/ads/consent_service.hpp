#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrune {

// The privacy-consent service that comes with the display ad network: it learns whether this
// player must be asked before ads may use personal data, has the form that asks, and the
// privacy-options form where the answer can be changed later. Answers come on the main thread
// in a later frame. Main thread only.

enum class DebugGeography { Disabled, EEA, NotEEA };

// For test devices only (hashed device ids): where the service is to believe the device is.
struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> test_device_hashed_ids;
};

struct ConsentRequestParameters {
    bool is_tagged_for_under_age_of_consent = false;
    ConsentDebugSettings debug_settings;
};

struct FormError {
    int code = 0;
    std::string message;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class PrivacyOptionsRequirementStatus { Unknown, NotRequired, Required };

using FormDismissed = std::function<void(std::optional<FormError> error)>;

class ConsentForm {
  public:
    virtual ~ConsentForm() = default;
    // `on_dismissed` runs when the player has answered, or at once with an error when the form
    // cannot be shown.
    virtual void Show(FormDismissed on_dismissed) = 0;
};

class ConsentService {
  public:
    using FormLoaded =
        std::function<void(std::shared_ptr<ConsentForm> form, std::optional<FormError> error)>;

    virtual ~ConsentService() = default;

    // Asks what this player needs; until the answer, the status is Unknown and no form is
    // available.
    virtual void Update(const ConsentRequestParameters& parameters,
                        std::function<void(std::optional<FormError> error)> on_updated) = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual ConsentStatus GetConsentStatus() const = 0;
    virtual PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const = 0;
    virtual void LoadConsentForm(FormLoaded on_loaded) = 0;
    virtual void ShowPrivacyOptionsForm(FormDismissed on_dismissed) = 0;
};

}  // namespace kestrune
