// The desktop consent service: what it says of the player before and after its update, under
// each mode and stored answer; the forms it shows and the answer it keeps in the store.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/ads/house/desktop_consent_service.hpp"
#include "platform/core/stage.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "tests/platform/ads/recording_screens.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

using testing::RecordingScreens;
using testing::RunFor;

// Services made in one test share its store, so a second one finds the answer the first kept, as
// after a restart. The helpers run the stage to give the service time to answer.
class Consent : public ::testing::Test {
  protected:
    std::unique_ptr<DesktopConsentService> Service(ConsentMode mode) {
        return std::make_unique<DesktopConsentService>(stage, screens, prefs, mode);
    }
    // Updates the service and waits for its answer, which must have no error.
    void Update(DesktopConsentService& service) {
        // The callback writes to this local, so the stage has to run before the function returns.
        // A failed ASSERT_TRUE leaves only this helper, not the calling test.
        bool is_answered = false;
        service.Update({}, [&](std::optional<FormError> error) {
            EXPECT_FALSE(error);
            is_answered = true;
        });
        RunFor(stage, 0.05);
        ASSERT_TRUE(is_answered);
    }
    // Returns the form, or nullptr when none is given, with the reason in error. Only the callback
    // writes error, so pass it in empty.
    std::shared_ptr<ConsentForm> LoadForm(DesktopConsentService& service,
                                          std::optional<FormError>& error) {
        std::shared_ptr<ConsentForm> loaded;
        service.LoadConsentForm([&](std::shared_ptr<ConsentForm> form, auto e) {
            loaded = std::move(form);
            error = e;
        });
        RunFor(stage, 0.05);
        return loaded;
    }

    // Declared before prefs, which is built from its path; members are destroyed in reverse order,
    // so the folder outlasts the store.
    testing::TempFolder folder;
    SecurePrefs prefs{folder.Path(), LogSink{}};
    Stage stage;
    RecordingScreens screens;
};

// A stored answer outweighs the mode: NotRequired with "declined" still gives Obtained. Until the
// update the service reports Unknown, whatever is stored.
TEST_F(Consent, StatusFollowsTheModeAndTheStoredAnswer) {
    const struct {
        ConsentMode mode;
        const char* stored;  // nullptr: none
        ConsentStatus status;
    } cases[] = {
        {ConsentMode::NotRequired, nullptr, ConsentStatus::NotRequired},
        {ConsentMode::Required, nullptr, ConsentStatus::Required},
        {ConsentMode::Required, "consented", ConsentStatus::Obtained},
        {ConsentMode::Required, "declined", ConsentStatus::Obtained},
        {ConsentMode::NotRequired, "declined", ConsentStatus::Obtained},
        {ConsentMode::Required, "maybe", ConsentStatus::Required},  // not an answer: ask
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ConsentModeName(c.mode)) + " " + (c.stored ? c.stored : "-"));
        // The cases share one store, so the key is written each time; otherwise the answer of the
        // case before would still be there.
        prefs.SetString(CONSENT_CHOICE_KEY, c.stored != nullptr ? c.stored : "");
        auto service = Service(c.mode);
        EXPECT_EQ(service->GetConsentStatus(), ConsentStatus::Unknown);
        EXPECT_FALSE(service->IsConsentFormAvailable());
        EXPECT_EQ(service->GetPrivacyOptionsRequirementStatus(),
                  PrivacyOptionsRequirementStatus::Unknown);
        Update(*service);
        EXPECT_EQ(service->GetConsentStatus(), c.status);
        EXPECT_TRUE(service->IsConsentFormAvailable()) << "the privacy options are always there";
        EXPECT_EQ(service->GetPrivacyOptionsRequirementStatus(),
                  PrivacyOptionsRequirementStatus::Required);
    }
}

// Both ways to a form end in an error before the update, and nothing reaches the screen.
TEST_F(Consent, NoFormBeforeTheUpdate) {
    auto service = Service(ConsentMode::Required);
    std::optional<FormError> error;
    EXPECT_EQ(LoadForm(*service, error), nullptr);
    EXPECT_TRUE(error);
    std::optional<FormError> shown;
    service->ShowPrivacyOptionsForm([&](std::optional<FormError> e) { shown = e; });
    RunFor(stage, 0.05);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(screens.form);
}

TEST_F(Consent, TheConsentFormKeepsTheAnswerGiven) {
    auto service = Service(ConsentMode::Required);
    // No callback is passed, which Update has to accept; the parameters are read back through
    // Parameters() instead.
    service->Update(
        {.is_tagged_for_under_age_of_consent = false,
         .debug_settings = {.geography = DebugGeography::EEA, .test_device_hashed_ids = {}}},
        nullptr);
    RunFor(stage, 0.05);
    EXPECT_EQ(service->Parameters().debug_settings.geography, DebugGeography::EEA);
    std::optional<FormError> error;
    auto form = LoadForm(*service, error);
    ASSERT_NE(form, nullptr);
    ASSERT_FALSE(error);

    // Counted rather than flagged, so that a second call would be noticed.
    int dismissed = 0;
    form->Show([&](std::optional<FormError> e) {
        EXPECT_FALSE(e);
        ++dismissed;
    });
    ASSERT_EQ(screens.form, ConsentFormKind::Consent);
    EXPECT_EQ(screens.form_current, std::nullopt);
    // The stage is not run after this: the answer must be stored and the callback made before
    // AnswerForm returns.
    screens.AnswerForm(ConsentChoice::Declined);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(prefs.GetString(CONSENT_CHOICE_KEY, ""), "declined");
    EXPECT_EQ(service->GetConsentStatus(), ConsentStatus::Obtained);

    // Started again, the answer is there and the service asks no more.
    auto again = Service(ConsentMode::Required);
    Update(*again);
    EXPECT_EQ(again->Choice(), ConsentChoice::Declined);
    EXPECT_EQ(again->GetConsentStatus(), ConsentStatus::Obtained);
}

// NotRequired still lets the player open the privacy options. The cases run in order on one
// service, each starting from the answer the last one left: closing keeps "consented", then it
// turns to "declined" and back.
TEST_F(Consent, ThePrivacyOptionsChangeTheAnswerOrLeaveItWhenClosed) {
    prefs.SetString(CONSENT_CHOICE_KEY, "consented");
    auto service = Service(ConsentMode::NotRequired);
    Update(*service);
    const struct {
        std::optional<ConsentChoice> answer;
        const char* stored;
    } cases[] = {
        {std::nullopt, "consented"},  // closed: kept
        {ConsentChoice::Declined, "declined"},
        {ConsentChoice::Consented, "consented"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::optional<ConsentChoice> before = service->Choice();
        int dismissed = 0;
        service->ShowPrivacyOptionsForm([&](std::optional<FormError> e) {
            EXPECT_FALSE(e);
            ++dismissed;
        });
        ASSERT_EQ(screens.form, ConsentFormKind::PrivacyOptions);
        EXPECT_EQ(screens.form_current, before) << "the form shows the answer given";
        // Answering also takes the form off the screen; otherwise the next case would get an error
        // instead of its own form.
        screens.AnswerForm(c.answer);
        EXPECT_EQ(dismissed, 1);
        EXPECT_EQ(prefs.GetString(CONSENT_CHOICE_KEY, ""), c.stored);
    }
}

TEST_F(Consent, AFormOverAnotherIsAnError) {
    auto service = Service(ConsentMode::NotRequired);
    Update(*service);
    // Left unanswered, so it still holds the screen when the second form is asked for.
    service->ShowPrivacyOptionsForm(nullptr);
    std::optional<FormError> error;
    service->ShowPrivacyOptionsForm([&](std::optional<FormError> e) { error = e; });
    RunFor(stage, 0.05);
    EXPECT_TRUE(error);
    EXPECT_EQ(screens.form, ConsentFormKind::PrivacyOptions) << "the first stays";
}

// A caller may hold the form longer than the service lives. Show then gives an error and opens
// nothing, and the error has to come inside Show itself, as the stage is not run before the check.
TEST_F(Consent, AFormHandedOutOutlivesItsService) {
    auto service = Service(ConsentMode::Required);
    Update(*service);
    std::optional<FormError> error;
    auto form = LoadForm(*service, error);
    service.reset();
    std::optional<FormError> shown;
    form->Show([&](std::optional<FormError> e) { shown = e; });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(screens.form);
}

}  // namespace
}  // namespace kestrune
