/*
 * Redeems promo codes that come from the app's launch link or are passed in directly. A link is
 * looked for once the game is ready and at each return to the app; a new one with the right scheme
 * has its code sent to the redeem address, and the reply is applied through CodeResult. Two
 * process-wide records guard against repeats: links already handled and codes already granted.
 * Codes are masked before they are logged.
 */
#include "services/PromoCodeLinkHandler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "platform/Application.h"
#include "platform/HttpsClient.h"
#include "platform/StandInSettings.h"
#include "services/CodeResult.h"
#include "services/ServicesHost.h"

namespace game {

namespace {

// The dot is not in this set, so EncodeKey writes it as %2E.
bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '~';
}

}  // namespace

PromoCodeLinkHandler::PromoCodeLinkHandler() : baseUrl(platform::StandInSettings::Current().RedeemUrl) {}

std::vector<std::string>& PromoCodeLinkHandler::Processed() {
    // A function-local static is shared by all handlers and outlives each of them, so a handler
    // made anew does not take the same link again.
    static std::vector<std::string> urls;
    return urls;
}

std::set<std::string>& PromoCodeLinkHandler::Granted() {
    static std::set<std::string> keys;
    return keys;
}

const std::vector<std::string>& PromoCodeLinkHandler::ProcessedUrls() {
    return Processed();
}

void PromoCodeLinkHandler::ResetProcess() {
    Processed().clear();
    Granted().clear();
}

std::string PromoCodeLinkHandler::EncodeKey(std::string_view key) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(key.size() * 3);
    for (char ch : key) {
        // A plain char may be negative for bytes from 128 up, which would give a negative index
        // into Hex. "a b/" becomes "a%20b%2F".
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}

std::string PromoCodeLinkHandler::MaskKey(std::string_view key) {
    // "ABC123XY" is logged as "****23XY"; a code of four bytes or fewer is hidden whole. Tail
    // bytes that are not printable ASCII become '?', so a link cannot break up the log line.
    const size_t shown = key.size() > 4 ? 4 : 0;
    std::string out(key.size() - shown, '*');
    for (char c : key.substr(key.size() - shown))
        out += (c > ' ' && c < 127) ? c : '?';
    return out;
}

void PromoCodeLinkHandler::OnStarted() {
    StartRoutine(GetLinkRoutine());
}

void PromoCodeLinkHandler::OnAppPaused(bool paused) {
    // One return to the app may bring both this and the focus event; the list of processed links
    // makes the second a no-op.
    if (!paused) GetLinkAndroid();
}

void PromoCodeLinkHandler::OnAppFocus(bool focus) {
    if (focus) GetLinkAndroid();
}

engine::Routine PromoCodeLinkHandler::GetLinkRoutine() {
    auto ready = engine::WaitUntil([] {
        const auto& gameReady = ServicesHost::Instance().Game.GameReady;
        return gameReady && gameReady();
    });
    co_await ready;
    co_await engine::WaitForSeconds(LinkDelaySeconds);
    GetLinkAndroid();
}

void PromoCodeLinkHandler::GetLink() {
    GetLinkAndroid();
}

void PromoCodeLinkHandler::GetLinkAndroid() {
    const std::string url = platform::Application::LaunchLink();
    std::vector<std::string>& processed = Processed();
    if (url.empty() || std::find(processed.begin(), processed.end(), url) != processed.end()) return;
    const bool ours = url.rfind(Scheme, 0) == 0;
    engine::Log::Info(
        "Deep Link Android: " +
        (ours ? std::string(Scheme) + MaskKey(std::string_view(url).substr(Scheme.size())) : MaskKey(url)));
    ProcessUrl(url);
    // Links of another scheme are recorded too, so each is logged only once.
    processed.push_back(url);
}

void PromoCodeLinkHandler::ProcessUrl(const std::string& url) {
    if (url.rfind(Scheme, 0) != 0) return;
    StartRoutine(ProcessKey(url.substr(Scheme.size())));
}

void PromoCodeLinkHandler::GetCode(const std::string& key) {
    StartRoutine(ProcessKey(key));
}

// The key is taken by value because the routine goes on after the caller's string may be gone.
engine::Routine PromoCodeLinkHandler::ProcessKey(std::string key) {
    if (key.empty() || key.size() > MaxKeyBytes) {
        engine::Log::Warning("Error processing code: a code has 1 to " + std::to_string(MaxKeyBytes) +
                             " bytes, this one " + std::to_string(key.size()));
        co_return;
    }
    const std::string masked = MaskKey(key);
    if (baseUrl.empty()) {
        engine::Log::Warning("Error processing code: no redeem address is set");
        co_return;
    }
    auto sent = inFlight.find(key);
    // Only a request still running blocks a repeat; after a failed one the same code can be sent
    // again.
    if (Granted().count(key) > 0 || (sent != inFlight.end() && !sent->second->IsDone())) {
        engine::Log::Info("The code " + masked + " is redeemed already");
        co_return;
    }
    auto request = platform::HttpsClient::Get(baseUrl + EncodeKey(key));
    // Stored before the wait, so a second call during it finds this request.
    inFlight[key] = request;
    co_await engine::WaitForOperation(request);
    // The entry is removed only if it is still this request, not a newer one under the same key.
    if (auto it = inFlight.find(key); it != inFlight.end() && it->second == request) inFlight.erase(it);
    if (!request->Succeeded()) {
        engine::Log::Warning("Error processing code: " + request->Error());
        co_return;
    }
    // The reply's grant and the record that this code was granted go together.
    if (!Granted().insert(key).second) co_return;
    engine::Log::Info("Applying code " + masked);
    CodeResult(*request->Result()).Apply();
}

}  // namespace game
