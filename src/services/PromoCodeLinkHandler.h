#pragma once
// Promo codes: a code comes as the launch link "quenlow://CODE" or is typed on the promo-code
// screen, and is redeemed with a GET of the redeem address (the setting "redeem-url", ending in
// "/redeem/") followed by the code as one path segment. What the reply grants, CodeResult applies.
//
// The launch link is read once the game is ready, on resume and when the game regains focus; each
// link is handled once per process (another scheme is recorded and never redeemed). Failures end in
// a log line only.
//
// The code is outside input, so it is handled carefully: one of 1 to MaxKeyBytes bytes is sent,
// everything but A-Z a-z 0-9 - _ ~ percent-encoded so that it stays one segment; the logs show only
// its last 4 characters; a code is sent once at a time and granted at most once per process.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"
#include "game/SceneSingleton.h"
#include "platform/Operation.h"

namespace game {

class PromoCodeLinkHandler : public SceneSingleton<PromoCodeLinkHandler> {
public:
    static constexpr std::string_view Scheme = "quenlow://";
    static constexpr size_t MaxKeyBytes = 128;
    // From the game being ready to the link being read.
    static constexpr float LinkDelaySeconds = 0.5f;

    // The redeem address in force when the handler was made; empty: no promo-code service.
    const std::string baseUrl;

    PromoCodeLinkHandler();

    // The launch links handled in this process, oldest first.
    static const std::vector<std::string>& ProcessedUrls();
    // Forgets them, and the codes granted (tests).
    static void ResetProcess();
    // A redeem address is set.
    bool Available() const { return !baseUrl.empty(); }

    void OnStarted() override;
    void OnAppPaused(bool paused) override;
    void OnAppFocus(bool focus) override;

    engine::Routine GetLinkRoutine();
    void GetLink();
    void GetLinkAndroid();
    void ProcessUrl(const std::string& url);
    // The promo-code screen's entry.
    void GetCode(const std::string& key);
    engine::Routine ProcessKey(std::string key);

    // The code as one path segment.
    static std::string EncodeKey(std::string_view key);
    // The code as logs show it: its last 4 characters, the rest as '*'.
    static std::string MaskKey(std::string_view key);

private:
    static std::vector<std::string>& Processed();
    static std::set<std::string>& Granted();
    // The requests of the codes sent, while they are on their way.
    std::map<std::string, std::shared_ptr<platform::Operation<std::string>>> inFlight;
};

}  // namespace game
