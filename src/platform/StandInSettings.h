#pragma once
// How the stand-ins for the outside services behave: one set of values, read from the settings file
// and then from the command line's switches, which go by the same names ("ads": "nofill" in the
// file, --ads=nofill on the command line). Tests set the values directly. The stand-ins read them
// each time they answer, so a change takes effect with the next request.
//
//   offline       true: the device reports no connection
//   platform      android | ios | editor | linux: the platform the game reports
//   consent       required | not-required | obtained | error: what the consent service finds for this
//                 player (required: the form comes at first launch; error: the update fails)
//   consent-form  decline | consent | error: the answer of a form nobody sees (headless)
//   ads           fill | nofill | error: how every ad request ends
//   ad-latency    seconds of real time from a request to its answer
//   ad-seconds    how long an advertisement runs before it can be closed with its reward
//   ad-watch      watch | close | click | fail: what a viewer nobody sees does with a shown ad
//                 (watch to the end; close before the reward; click it, then watch; the show fails)
//   store         confirm | cancel | decline | pending | error | unavailable: how a purchase ends
//                 (paid; cancelled by the player; the payment declined; waiting for approval; an
//                 unknown error; no store at all, so it does not start); on the desktop the store
//                 sheet asks the player, and its buy button pays as this value says
//   store-latency seconds of real time from a request to the store to its answer
//   sign-in       ask | accept | decline | error | no-answer: the game-services sign-in (ask: a
//                 player not yet signed in is asked on the sign-in sheet, which nobody there
//                 declines, and a signed-in account is remembered; accept and decline answer
//                 without a sheet; error fails as without a network; no-answer never answers)
//   games-reports arrive | fail: how score and achievement reports end
//   games-latency seconds of real time from a game-services request to its answer
//   push          available | missing | disabled | update-required | other: what the push-messaging
//                 service's dependency check answers (available: it works; the others name what is
//                 wrong with the device's messaging services)
//   update        none | available | error: what the store's update service finds (a newer version;
//                 error: the request for the update's information fails)
//   update-flow   install | cancel | fail: how an immediate update ends (installed; cancelled by the
//                 player; the install fails); on the desktop the update prompt asks first, and its
//                 update button installs as this value says
//   screens       true: the stand-ins show themselves to the player (the desktop program); false:
//                 they answer by the values above (tests, the simulate command)
//
// Two settings of the real promo-code service sit beside them, as it has no stand-in:
//   redeem-url    the https:// address, ending in "/redeem/", that promo codes are redeemed at; none
//                 (the default): the game has no promo-code service
//   redeem-ca     a PEM file: the HTTPS client trusts only the certificate in it (a test server's)

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Application.h"

namespace platform {

enum class ConsentRegion { Required, NotRequired, Obtained, Error };
enum class ConsentAnswer { Consent, Decline, Error };
enum class AdFill { Fill, NoFill, Error };
enum class AdViewer { Watch, Close, Click, Fail };
enum class StoreAnswer { Confirm, Cancel, Decline, Pending, Error, Unavailable };
enum class SignInAnswer { Ask, Accept, Decline, Error, NoAnswer };
enum class ReportAnswer { Arrive, Fail };
enum class PushDependencies { Available, Missing, Disabled, UpdateRequired, Other };
enum class UpdateOffer { None, Available, Error };
enum class UpdateAnswer { Install, Cancel, Fail };

struct StandInSettings {
    static constexpr const char* FileName = "standins.json";

    bool Offline = false;
    RuntimePlatform Platform = RuntimePlatform::Android;
    ConsentRegion Consent = ConsentRegion::Required;
    // Nobody there to consent: no consent, and so no ads.
    ConsentAnswer ConsentForm = ConsentAnswer::Decline;
    AdFill Ads = AdFill::Fill;
    double AdLatency = 1.0;
    double AdSeconds = 5.0;
    AdViewer AdWatch = AdViewer::Watch;
    StoreAnswer Purchase = StoreAnswer::Confirm;
    double StoreLatency = 1.0;
    SignInAnswer SignIn = SignInAnswer::Ask;
    ReportAnswer GamesReports = ReportAnswer::Arrive;
    double GamesLatency = 0.5;
    PushDependencies Push = PushDependencies::Available;
    UpdateOffer Update = UpdateOffer::None;
    UpdateAnswer UpdateFlow = UpdateAnswer::Install;
    bool Screens = false;
    std::string RedeemUrl;
    std::filesystem::path RedeemCa;

    // The values in force.
    static StandInSettings& Current();
    // Current() back to the defaults, and the platform and the network with it (tests).
    static void Reset();
    // Puts the values in force where they act outside the stand-ins: the platform, the network and
    // the certificate the HTTPS client trusts (a file that does not read trusts nothing).
    void Apply() const;

    // Sets one value by its name; false with the reason in error for an unknown name or a bad value.
    bool Set(std::string_view name, std::string_view value, std::string* error);
    // Reads a settings file (a JSON object of the names above). A missing file changes nothing and
    // is no error; a file that does not read, or an entry that does not, is a warning in the log and
    // leaves the values it could not read alone.
    void Load(const std::filesystem::path& file);
    // The switches' lines of the program's help.
    static const char* Usage();
    static bool IsSwitch(std::string_view name);
};

}  // namespace platform
