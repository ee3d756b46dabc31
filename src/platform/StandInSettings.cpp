/*
 * Turns setting names and their texts into typed values, and passes on those that act elsewhere.
 * Load reads a JSON object and feeds each entry to Set as text, so the file meets the same checks
 * as any other caller of Set. Set changes only the struct it is called on; the network state, the
 * platform and the trusted certificate follow when Apply runs, so it must come after the last
 * change to them. Current holds the one shared instance, and Reset puts it back to the defaults
 * and applies them.
 */
#include "platform/StandInSettings.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "platform/HttpsClient.h"
#include "platform/Reachability.h"

namespace platform {

namespace {

// Looks value up by exact, case-sensitive match; N is deduced from the array, so a table can grow
// without a count to update. out is written only on a match, so a bad value leaves the setting as
// it was.
template <typename E, size_t N>
bool Pick(std::string_view value, const std::pair<const char*, E> (&names)[N], E& out) {
    for (const auto& [name, e] : names) {
        if (value == name) {
            out = e;
            return true;
        }
    }
    return false;
}

// Joins the names in table order for an error message, so the message cannot drift from what Pick
// accepts: FillNames gives "fill, nofill, error".
template <typename E, size_t N>
std::string Choices(const std::pair<const char*, E> (&names)[N]) {
    std::string text;
    for (const auto& entry : names) {
        if (!text.empty()) text += ", ";
        text += entry.first;
    }
    return text;
}

// This table and those below hold the accepted spellings. Set both parses with them and lists them
// in its errors, so a new enumerator can be set by name once it has a row here.
constexpr std::pair<const char*, ConsentRegion> ConsentNames[] = {
    {"required", ConsentRegion::Required},
    {"not-required", ConsentRegion::NotRequired},
    {"obtained", ConsentRegion::Obtained},
    {"error", ConsentRegion::Error}};
constexpr std::pair<const char*, ConsentAnswer> FormNames[] = {{"consent", ConsentAnswer::Consent},
                                                               {"decline", ConsentAnswer::Decline},
                                                               {"error", ConsentAnswer::Error}};
constexpr std::pair<const char*, AdFill> FillNames[] = {
    {"fill", AdFill::Fill}, {"nofill", AdFill::NoFill}, {"error", AdFill::Error}};
constexpr std::pair<const char*, AdViewer> ViewerNames[] = {{"watch", AdViewer::Watch},
                                                            {"close", AdViewer::Close},
                                                            {"click", AdViewer::Click},
                                                            {"fail", AdViewer::Fail}};
constexpr std::pair<const char*, StoreAnswer> StoreNames[] = {
    {"confirm", StoreAnswer::Confirm}, {"cancel", StoreAnswer::Cancel},
    {"decline", StoreAnswer::Decline}, {"pending", StoreAnswer::Pending},
    {"error", StoreAnswer::Error},     {"unavailable", StoreAnswer::Unavailable}};
constexpr std::pair<const char*, SignInAnswer> SignInNames[] = {{"ask", SignInAnswer::Ask},
                                                                {"accept", SignInAnswer::Accept},
                                                                {"decline", SignInAnswer::Decline},
                                                                {"error", SignInAnswer::Error},
                                                                {"no-answer", SignInAnswer::NoAnswer}};
constexpr std::pair<const char*, ReportAnswer> ReportNames[] = {{"arrive", ReportAnswer::Arrive},
                                                                {"fail", ReportAnswer::Fail}};
constexpr std::pair<const char*, PushDependencies> PushNames[] = {
    {"available", PushDependencies::Available},
    {"missing", PushDependencies::Missing},
    {"disabled", PushDependencies::Disabled},
    {"update-required", PushDependencies::UpdateRequired},
    {"other", PushDependencies::Other}};
constexpr std::pair<const char*, UpdateOffer> UpdateNames[] = {
    {"none", UpdateOffer::None}, {"available", UpdateOffer::Available}, {"error", UpdateOffer::Error}};
constexpr std::pair<const char*, UpdateAnswer> FlowNames[] = {
    {"install", UpdateAnswer::Install}, {"cancel", UpdateAnswer::Cancel}, {"fail", UpdateAnswer::Fail}};
constexpr std::pair<const char*, bool> BoolNames[] = {{"true", true}, {"false", false}};

// Seconds from 0 to an hour.
bool Seconds(std::string_view value, double& out) {
    double v = 0;
    // from_chars ignores the locale and takes no leading space or plus sign, so " 1" and "+1" are
    // refused, while "1e3" passes as 1000.
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    // The end check refuses trailing text such as "5s". The finite check is needed for "nan",
    // which from_chars accepts and which would slip through both range comparisons.
    if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(v) || v < 0 || v > 3600)
        return false;
    out = v;
    return true;
}

// An https:// address with a host, of printable characters without spaces, ending in "/redeem/".
bool RedeemAddress(std::string_view value) {
    constexpr std::string_view scheme = "https://";
    constexpr std::string_view tail = "/redeem/";
    if (value.size() > 2048 || value.substr(0, scheme.size()) != scheme) return false;
    if (value.size() < scheme.size() + 1 + tail.size() || value[scheme.size()] == '/') return false;
    if (value.substr(value.size() - tail.size()) != tail) return false;
    for (char c : value) {
        // Where char is signed, bytes from 128 up are negative and fail the first test; where it
        // is unsigned, they fail the second. Non-ASCII text is refused either way.
        if (c <= ' ' || c >= 127) return false;
    }
    return true;
}

// The trusted certificate's file: a regular file of PEM text, read whole.
constexpr std::uintmax_t MaxCertificateBytes = 1 << 20;

// A failure is logged and still returns a string, so Apply hands the client a certificate text and
// not the nullopt that it passes when no file is set.
std::string ReadCertificate(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // The error_code overloads report through ec instead of throwing, and ec is tested first
    // because size means nothing after an error. The limit is inclusive: 1 << 20 is 1,048,576
    // bytes.
    if (ec || !std::filesystem::is_regular_file(file, ec) || size > MaxCertificateBytes) {
        engine::Log::Warning("The trusted certificate " + file.string() +
                             " is not a readable file of at most 1 MiB; no certificate is trusted");
        return "";
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The buffer iterators do not touch the stream's state at the end of the file, so a complete
    // read leaves it good; a file that could not be opened has its fail bit set and is caught
    // here.
    if (!in.good() && !in.eof()) {
        engine::Log::Warning("The trusted certificate " + file.string() +
                             " could not be read; no certificate is trusted");
        return "";
    }
    return text;
}

}  // namespace

// Built on first use and returned by reference, so a write through it is seen by later readers.
// Only the construction is guarded by the language; reads and writes afterwards take no lock.
StandInSettings& StandInSettings::Current() {
    static StandInSettings settings;
    return settings;
}

// Assigns into the existing instance, so references handed out by Current stay valid. Without the
// Apply that follows, the network, platform and certificate would stay as last applied.
void StandInSettings::Reset() {
    Current() = StandInSettings{};
    Current().Apply();
}

void StandInSettings::Apply() const {
    Reachability::SetOffline(Offline);
    Application::SetPlatform(Platform);
    // Both branches call the client, so a certificate from an earlier Apply is replaced even when
    // RedeemCa is now empty. The file is read again on each call.
    if (RedeemCa.empty()) {
        HttpsClient::SetTrustedCertificate(std::nullopt);
    } else {
        HttpsClient::SetTrustedCertificate(ReadCertificate(RedeemCa));
    }
}

bool StandInSettings::IsSwitch(std::string_view name) {
    // The name comes without its leading dashes. This list repeats the names that Set handles, and
    // the two must be kept in step by hand: a name missing here is not recognised as a switch,
    // though Load would still accept it from the file.
    for (const char* n : {"offline", "platform", "consent", "consent-form", "ads", "ad-latency", "ad-seconds",
                          "ad-watch", "screens", "store", "store-latency", "sign-in", "games-reports",
                          "games-latency", "redeem-url", "redeem-ca", "push", "update", "update-flow"}) {
        if (name == n) return true;
    }
    return false;
}

bool StandInSettings::Set(std::string_view name, std::string_view value, std::string* error) {
    // Returns false in each case, so it can stand to the right of || as the result of a failed
    // line, and its message is built only then. For ads and the value "x" it reads: ads takes
    // fill, nofill, error, not 'x'. error may be null when the caller wants only the result.
    auto bad = [&](const std::string& choices) {
        if (error) *error = std::string(name) + " takes " + choices + ", not '" + std::string(value) + "'";
        return false;
    };
    if (name == "offline") return Pick(value, BoolNames, Offline) || bad("true or false");
    if (name == "screens") return Pick(value, BoolNames, Screens) || bad("true or false");
    if (name == "platform")
        return Application::ParsePlatform(value, Platform) || bad("android, ios, editor or linux");
    if (name == "consent") return Pick(value, ConsentNames, Consent) || bad(Choices(ConsentNames));
    if (name == "consent-form") return Pick(value, FormNames, ConsentForm) || bad(Choices(FormNames));
    if (name == "ads") return Pick(value, FillNames, Ads) || bad(Choices(FillNames));
    if (name == "ad-watch") return Pick(value, ViewerNames, AdWatch) || bad(Choices(ViewerNames));
    if (name == "store") return Pick(value, StoreNames, Purchase) || bad(Choices(StoreNames));
    if (name == "store-latency") return Seconds(value, StoreLatency) || bad("seconds from 0 to 3600");
    if (name == "ad-latency") return Seconds(value, AdLatency) || bad("seconds from 0 to 3600");
    if (name == "ad-seconds") return Seconds(value, AdSeconds) || bad("seconds from 0 to 3600");
    if (name == "sign-in") return Pick(value, SignInNames, SignIn) || bad(Choices(SignInNames));
    if (name == "games-reports") return Pick(value, ReportNames, GamesReports) || bad(Choices(ReportNames));
    if (name == "games-latency") return Seconds(value, GamesLatency) || bad("seconds from 0 to 3600");
    if (name == "push") return Pick(value, PushNames, Push) || bad(Choices(PushNames));
    if (name == "update") return Pick(value, UpdateNames, Update) || bad(Choices(UpdateNames));
    if (name == "update-flow") return Pick(value, FlowNames, UpdateFlow) || bad(Choices(FlowNames));
    if (name == "redeem-url") {
        // A refused address leaves the old one in place. Empty text is refused as well, so Set
        // cannot clear an address; Reset can.
        if (!RedeemAddress(value)) return bad("an https:// address ending in /redeem/");
        RedeemUrl = std::string(value);
        return true;
    }
    if (name == "redeem-ca") {
        // Only emptiness is checked here. The file is opened when Apply runs, so a wrong name
        // shows up there as a logged warning and not as an error of Set.
        if (value.empty()) return bad("the name of a PEM file");
        RedeemCa = std::string(value);
        return true;
    }
    if (error) *error = "there is no stand-in setting '" + std::string(name) + "'";
    return false;
}

void StandInSettings::Load(const std::filesystem::path& file) {
    std::error_code ec;
    // With ec, exists returns false on an error too, so a path that cannot be examined is passed
    // over in silence like a missing file.
    if (!std::filesystem::exists(file, ec)) return;
    std::ifstream in(file);
    // The last argument turns exceptions off: malformed or empty text gives a discarded value,
    // which the check below turns into a warning.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!in.good() && !in.eof()) json = nlohmann::json::value_t::discarded;
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Warning("The stand-in settings " + file.string() +
                             " are not a JSON object; the defaults stay");
        return;
    }
    // Each entry stands alone: after a bad one is logged the loop goes on, and the entries that
    // were accepted keep their effect.
    for (const auto& [key, entry] : json.items()) {
        // Becomes the text a switch would carry: true gives "true" and 0.5 gives "0.5". A null, an
        // array or an object leaves it empty, which the name tables and the number check refuse.
        std::string value;
        if (entry.is_string()) {
            // get gives the bare text; dump would keep the quotes, and no name would match.
            value = entry.get<std::string>();
        } else if (entry.is_boolean() || entry.is_number()) {
            value = entry.dump();
        }
        std::string why;
        if (!Set(key, value, &why))
            engine::Log::Warning("The stand-in settings " + file.string() + ": " + why);
    }
}

// Nothing here is derived from the tables or the default values, so a changed name, choice or
// default must be changed here by hand. The pieces form one literal, so the pointer stays valid
// for the whole run.
const char* StandInSettings::Usage() {
    return "  --standins FILE      read the stand-in settings from FILE (default: standins.json in\n"
           "                       the user folder); the switches below override it\n"
           "  --platform=NAME      the platform the game reports: android (default), ios, editor, linux\n"
           "  --consent=WHAT       the player's consent region: required (default: the form comes at\n"
           "                       first launch), not-required, obtained, error\n"
           "  --consent-form=WHAT  a form nobody sees answers: decline (default: no ads), consent, error\n"
           "  --ads=WHAT           ad requests end with: fill (default), nofill, error\n"
           "  --ad-latency=S       seconds from an ad request to its answer (default 1)\n"
           "  --ad-seconds=S       seconds an advertisement runs before its close (default 5)\n"
           "  --ad-watch=WHAT      an ad nobody sees is: watch (default), close, click, fail\n"
           "  --store=WHAT         a purchase ends: confirm (default: paid, no money taken), cancel,\n"
           "                       decline, pending (waits for approval until the next start), error,\n"
           "                       unavailable (no store); the desktop's store sheet asks first\n"
           "  --store-latency=S    seconds from a request to the store to its answer (default 1)\n"
           "  --sign-in=WHAT      the game-services sign-in: ask (default: the sign-in sheet asks a player\n"
           "                       not yet signed in), accept, decline, error, no-answer\n"
           "  --games-reports=WHAT score and achievement reports: arrive (default), fail\n"
           "  --games-latency=S    seconds from a game-services request to its answer (default 0.5)\n"
           "  --push=WHAT          the push-messaging service's dependencies: available (default),\n"
           "                       missing, disabled, update-required, other\n"
           "  --update=WHAT        the store's update service finds: none (default), available (a newer\n"
           "                       version), error (its information cannot be had)\n"
           "  --update-flow=WHAT   an immediate update ends: install (default), cancel, fail; the\n"
           "                       desktop's update prompt asks first\n"
           "  --screens=BOOL       the stand-ins show themselves (default true; false answers by the\n"
           "                       switches above)\n"
           "  --redeem-url=URL     where promo codes are redeemed: an https:// address ending in\n"
           "                       /redeem/ (default none: no promo-code service)\n"
           "  --redeem-ca=FILE     trust only the certificate in this PEM file for HTTPS (a test\n"
           "                       server's); host names are still checked\n";
}

}  // namespace platform
