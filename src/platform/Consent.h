#pragma once
// The consent service, shaped as the phone platforms' consent SDK is: an information update that
// finds out whether this player must be asked, the player's consent status, whether ads may be
// requested, the consent form and the privacy-options form. Every answer comes later, on the main
// thread, through the callback of the call: no error, or a form error with its message.
//
// The stand-in decides by its settings ("consent", "consent-form") what the service finds and what a
// form nobody sees answers; on the desktop the form is shown to the player (StandInScreens). The
// player's answer is kept in the preferences, as the SDK keeps it on the device, so a player who
// consented is not asked again at the next launch; Reset forgets it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct FormError {
    int ErrorCode = 0;
    std::string Message;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class PrivacyOptionsRequirementStatus { Unknown, NotRequired, Required };
enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
    DebugGeography Geography = DebugGeography::Disabled;
};

using FormCallback = std::function<void(const std::optional<FormError>& error)>;

class ConsentInformation {
public:
    // The preference key of the kept answer.
    static constexpr const char* PreferenceKey = "StandIn.Consent";

    static void Update(const ConsentRequestParameters& parameters, FormCallback onComplete);
    static bool CanRequestAds();
    static platform::ConsentStatus ConsentStatus();
    static platform::PrivacyOptionsRequirementStatus PrivacyOptionsRequirementStatus();
    static std::string_view StatusName(platform::ConsentStatus status);
    // Forgets the player's answer and what the last update found.
    static void Reset();
    // How many updates were asked for (tests).
    static int UpdateCount();
};

class ConsentForm {
public:
    // Shows the consent form when the last update found that this player must be asked; else
    // answers without one.
    static void LoadAndShowConsentFormIfRequired(FormCallback onDismissed);
    // The form again, where the player may change the answer; an error when the player's region
    // has no privacy options.
    static void ShowPrivacyOptionsForm(FormCallback onDismissed);
    // How many forms were shown, privacy options included (tests).
    static int ShownCount();
};

}  // namespace platform
