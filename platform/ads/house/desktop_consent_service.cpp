/*
 * Answers the game's consent questions from the stored choice and the configured mode, and puts
 * the forms on screen through ConsentScreens. Update must have been answered first: until its
 * queued event sets _is_updated, the status is Unknown and both ways to a form end in NOT_UPDATED.
 * After that, the consent form and the privacy options both go through ShowForm, which stores an
 * answer before telling the caller.
 */
#include "platform/ads/house/desktop_consent_service.hpp"

#include <utility>

#include "platform/storage/secure_prefs.hpp"

namespace kestrune {
namespace {

constexpr std::string_view CONSENTED = "consented";
constexpr std::string_view DECLINED = "declined";

// Starts at 1, so no code equals the 0 a default FormError carries.
enum FormErrorCode { NOT_UPDATED = 1, FORM_ON_SCREEN = 2, SERVICE_GONE = 3 };

}  // namespace

// The consent form handed to the game; it may outlive the service, and then shows nothing.
class DesktopConsentService::Form final : public ConsentForm {
  public:
    Form(DesktopConsentService& service, std::weak_ptr<int> alive)
        : _service(service), _alive(std::move(alive)) {}

    void Show(FormDismissed on_dismissed) override {
        // Must come before any use of _service, which dangles once the service is destroyed. The
        // error is passed on directly, as the service's queue is gone too.
        if (_alive.expired()) {
            if (on_dismissed) on_dismissed(FormError{SERVICE_GONE, "the service is gone"});
            return;
        }
        _service.ShowForm(ConsentFormKind::Consent, std::move(on_dismissed));
    }

  private:
    DesktopConsentService& _service;
    std::weak_ptr<int> _alive;
};

DesktopConsentService::DesktopConsentService(Stage& stage, ConsentScreens& screens,
                                             SecurePrefs& prefs, ConsentMode mode)
    : _queue(stage), _screens(screens), _prefs(prefs), _mode(mode) {}

void DesktopConsentService::Update(const ConsentRequestParameters& parameters,
                                   std::function<void(std::optional<FormError> error)> on_updated) {
    _parameters = parameters;
    _queue.Post(0, [this, on_updated = std::move(on_updated)] {
        _is_updated = true;
        if (on_updated) on_updated(std::nullopt);
    });
}

// A stored answer outranks the mode, and Obtained means answered, not agreed: under Required, a
// stored "declined" still gives Obtained.
ConsentStatus DesktopConsentService::GetConsentStatus() const {
    if (!_is_updated) return ConsentStatus::Unknown;
    if (Choice()) return ConsentStatus::Obtained;
    return _mode == ConsentMode::Required ? ConsentStatus::Required : ConsentStatus::NotRequired;
}

PrivacyOptionsRequirementStatus DesktopConsentService::GetPrivacyOptionsRequirementStatus() const {
    return _is_updated ? PrivacyOptionsRequirementStatus::Required
                       : PrivacyOptionsRequirementStatus::Unknown;
}

void DesktopConsentService::LoadConsentForm(FormLoaded on_loaded) {
    _queue.Post(0, [this, on_loaded = std::move(on_loaded)] {
        if (!on_loaded) return;
        // Checked when the event runs, not when the form was asked for.
        if (!_is_updated) {
            on_loaded(nullptr, FormError{NOT_UPDATED, "the consent information was not updated"});
            return;
        }
        on_loaded(std::make_shared<Form>(*this, _alive), std::nullopt);
    });
}

void DesktopConsentService::ShowPrivacyOptionsForm(FormDismissed on_dismissed) {
    if (!_is_updated) {
        _queue.Post(0, [on_dismissed = std::move(on_dismissed)] {
            if (on_dismissed) {
                on_dismissed(FormError{NOT_UPDATED, "the consent information was not updated"});
            }
        });
        return;
    }
    ShowForm(ConsentFormKind::PrivacyOptions, std::move(on_dismissed));
}

std::optional<ConsentChoice> DesktopConsentService::Choice() const {
    // The empty default matches neither word, so a missing key reads as no answer.
    const std::string stored = _prefs.GetString(CONSENT_CHOICE_KEY, "");
    if (stored == CONSENTED) return ConsentChoice::Consented;
    if (stored == DECLINED) return ConsentChoice::Declined;
    return std::nullopt;
}

void DesktopConsentService::ShowForm(ConsentFormKind kind, FormDismissed on_dismissed) {
    // on_dismissed is copied here, not moved, because the branch for a refused form below still
    // needs it.
    auto on_done = [this, alive = std::weak_ptr<int>(_alive),
                    on_dismissed](std::optional<ConsentChoice> choice) {
        if (alive.expired()) return;
        // Stored first, so a callback that asks for the status already sees the new answer.
        // Without a choice the old one stays, and the caller still gets no error.
        if (choice) Store(*choice);
        if (on_dismissed) on_dismissed(std::nullopt);
    };
    if (!_screens.ShowConsentForm(kind, Choice(), std::move(on_done))) {
        _queue.Post(0, [on_dismissed = std::move(on_dismissed)] {
            if (on_dismissed) on_dismissed(FormError{FORM_ON_SCREEN, "a form is on screen"});
        });
    }
}

void DesktopConsentService::Store(ConsentChoice choice) {
    _prefs.SetString(CONSENT_CHOICE_KEY, choice == ConsentChoice::Consented ? CONSENTED : DECLINED);
}

}  // namespace kestrune
