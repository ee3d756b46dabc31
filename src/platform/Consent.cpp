/*
 * Simulates a consent service in which an update sets the status, the status decides whether a
 * form may appear, and the form's answer changes status and preference together. The status starts
 * as Unknown in every process, so an update has to run before a form can be shown or ads
 * requested, even when consent was kept earlier. Callbacks are posted to the main thread instead
 * of running inside the call.
 */
#include "platform/Consent.h"

#include "engine/core/Preferences.h"
#include "platform/MainThread.h"
#include "platform/StandInScreens.h"
#include "platform/StandInSettings.h"

namespace platform {

namespace {

// Short: the service answers from the device's cache or one small request.
constexpr double Latency = 0.2;

struct State {
    platform::ConsentStatus status = platform::ConsentStatus::Unknown;
    int updates = 0;
    int forms = 0;
};

State& Current() {
    static State state;
    return state;
}

bool Consented() {
    // Any other value counts as no consent, which fits Keep: a decline deletes the key instead of
    // storing a refusal.
    return engine::Preferences::Instance().GetString(ConsentInformation::PreferenceKey) == "obtained";
}

void Keep(bool consented) {
    engine::Preferences& prefs = engine::Preferences::Instance();
    if (consented) {
        prefs.SetString(ConsentInformation::PreferenceKey, "obtained");
    } else {
        prefs.DeleteKey(ConsentInformation::PreferenceKey);
    }
    Current().status = consented ? platform::ConsentStatus::Obtained : platform::ConsentStatus::Required;
}

void Answer(FormCallback callback, std::optional<FormError> error, double delay = Latency) {
    // A caller may pass no callback; calling an empty std::function would throw.
    if (!callback) return;
    MainThread::Post([callback = std::move(callback), error = std::move(error)] { callback(error); }, delay);
}

// Takes the form's answer: consent is kept, a decline leaves the player to be asked again.
void ShowForm(bool privacyOptions, FormCallback onDismissed) {
    // Counted before the outcome is known, so a form that ends in an error counts too.
    ++Current().forms;
    auto take = [onDismissed](ConsentAnswer answer) {
        // An error changes neither status nor preference: a player who was Required stays so, and
        // one who had consented keeps that consent.
        if (answer == ConsentAnswer::Error) {
            Answer(onDismissed, FormError{2, "The consent form could not be shown."}, 0);
            return;
        }
        Keep(answer == ConsentAnswer::Consent);
        Answer(onDismissed, std::nullopt, 0);
    };
    if (StandInScreens* screens = StandInScreens::Current()) {
        screens->ShowConsentForm(privacyOptions, take);
        return;
    }
    const ConsentAnswer answer = StandInSettings::Current().ConsentForm;
    MainThread::Post([take, answer] { take(answer); }, Latency);
}

}  // namespace

void ConsentInformation::Update(const ConsentRequestParameters& parameters, FormCallback onComplete) {
    State& s = Current();
    ++s.updates;
    const StandInSettings& settings = StandInSettings::Current();
    // A failed update leaves the previous status in place, so ads allowed by an earlier update
    // remain allowed.
    if (settings.Consent == ConsentRegion::Error || settings.Offline) {
        Answer(std::move(onComplete), FormError{1, "The consent information could not be updated."});
        return;
    }
    ConsentRegion region = settings.Consent;
    // The debug geography overrides the configured region, but not the error or offline case
    // above. With Obtained configured and EEA requested, the region becomes Required and nothing
    // is written; the kept answer then decides the status.
    if (parameters.Geography == DebugGeography::EEA) region = ConsentRegion::Required;
    if (parameters.Geography == DebugGeography::NotEEA) region = ConsentRegion::NotRequired;
    // Storing the answer first makes Consented true below, which yields Obtained.
    if (region == ConsentRegion::Obtained) Keep(true);
    if (region == ConsentRegion::NotRequired) {
        s.status = platform::ConsentStatus::NotRequired;
    } else {
        s.status = Consented() ? platform::ConsentStatus::Obtained : platform::ConsentStatus::Required;
    }
    Answer(std::move(onComplete), std::nullopt);
}

bool ConsentInformation::CanRequestAds() {
    // Inside this class ConsentStatus names the method, so the enum needs its platform:: prefix.
    const platform::ConsentStatus s = Current().status;
    return s == platform::ConsentStatus::Obtained || s == platform::ConsentStatus::NotRequired;
}

ConsentStatus ConsentInformation::ConsentStatus() {
    return Current().status;
}

PrivacyOptionsRequirementStatus ConsentInformation::PrivacyOptionsRequirementStatus() {
    switch (Current().status) {
        case platform::ConsentStatus::Unknown:
            return platform::PrivacyOptionsRequirementStatus::Unknown;
        case platform::ConsentStatus::NotRequired:
            return platform::PrivacyOptionsRequirementStatus::NotRequired;
        // Required and Obtained both land here, so a player who has consented can still open the
        // form and change the answer.
        default:
            return platform::PrivacyOptionsRequirementStatus::Required;
    }
}

std::string_view ConsentInformation::StatusName(platform::ConsentStatus status) {
    switch (status) {
        case platform::ConsentStatus::Unknown:
            return "Unknown";
        case platform::ConsentStatus::NotRequired:
            return "NotRequired";
        case platform::ConsentStatus::Required:
            return "Required";
        case platform::ConsentStatus::Obtained:
            return "Obtained";
    }
    return "Unknown";
}

void ConsentInformation::Reset() {
    // Clearing the status alone would let the next Update restore Obtained from the kept answer.
    engine::Preferences::Instance().DeleteKey(PreferenceKey);
    Current() = State{};
}

int ConsentInformation::UpdateCount() {
    return Current().updates;
}

void ConsentForm::LoadAndShowConsentFormIfRequired(FormCallback onDismissed) {
    // Before any update the status is Unknown, which also answers without a form and without an
    // error.
    if (Current().status != platform::ConsentStatus::Required) {
        Answer(std::move(onDismissed), std::nullopt);
        return;
    }
    ShowForm(false, std::move(onDismissed));
}

void ConsentForm::ShowPrivacyOptionsForm(FormCallback onDismissed) {
    if (ConsentInformation::PrivacyOptionsRequirementStatus() !=
        platform::PrivacyOptionsRequirementStatus::Required) {
        Answer(std::move(onDismissed), FormError{3, "Privacy options are not required for this player."});
        return;
    }
    ShowForm(true, std::move(onDismissed));
}

int ConsentForm::ShownCount() {
    return Current().forms;
}

}  // namespace platform
