#pragma once
// The single owner of advertising. It gathers the player's consent, starts the advertising service
// once ads may be requested, keeps one loaded ad of each of the four kinds, shows them when asked,
// loads each kind again after it was shown or after a failed load (10 s of game time later, so a
// paused game waits), answers a rewarded showing through its caller's callbacks and counts watched
// ads into the daily counter. The ad-click warning and ban are built but switched off
// (AdBlockSystemEnabled).
//
// It outlives scene loads (Singleton); the game's start step calls Init, the screens reach it through
// ServicesHost (which it fills in when created). The game's own side (the daily counter, the ban
// dialogs, the consent error popup and the privacy button) it reaches through ServicesHost too.
//
// Where it is stricter than a plain wiring of the service:
// - a rewarded showing answers once, when the ad closes: with the reward seen, success (a click
//   before it only counts); without it, failure;
// - one load per kind is in flight at a time, and an ad that a newer one replaces is destroyed;
// - an app-open ad that expired is destroyed and requested again at the next return to the
//   foreground, instead of blocking app-open ads until the next start.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "game/Singleton.h"
#include "platform/MobileAds.h"

namespace game {

class AdManager : public Singleton<AdManager> {
public:
    // Never used by the game; kept with the service's other declarations.
    enum class VideoType { Skip = 0, Full = 1 };
    struct AdViewsInDay {
        engine::DateTime Day;
        int AdsLeft = 0;
    };

    // Ad unit ids and test devices, from the "Settings" data (the ad network account's values).
    static std::string AdmobInterstitialID();
    static std::string AdmobInterstitialRewardedID();
    static std::string AdmobRewardedVideoID();
    static std::string AdmobAppOpenID();
    static std::vector<std::string> TestDeviceIds();

    static constexpr int AdClickedToBlock = 3;
    static constexpr int AdClickedToWarn = 2;
    static constexpr int AdBlockDurationHours = 24;
    static bool AdBlockSystemEnabled();
    static inline int InterstitialCount = 0;

    // A failed consent or load waits this long in game time before it is tried again.
    static constexpr float RetrySeconds = 10;

    // How long a loaded app-open ad may be shown.
    engine::TimeSpan APPOPEN_TIMEOUT = engine::TimeSpan::FromHours(4);
    engine::DateTime appOpenExpireTime;

    bool Initialized() const { return initialized; }
    void SetInitialized(bool value) { initialized = value; }

    void OnInit() override;
    void OnStarted() override;
    void OnDestroyed() override;

    // Consent, then the service and the first loads.
    void Init();
    // A rewarded video is loaded and can be shown (the argument is not read).
    bool IsVideoAvailable(bool rewarded) const;
    // rewarded false: onSuccess at once, nothing shown. Otherwise the loaded video, answered at its
    // close (onSuccess with the reward seen, else onError); without one, onError at once.
    void ShowVideoAds(bool rewarded, std::function<void()> onSuccess, std::function<void()> onError);
    void ShowOrPassAdsIfCan();
    void ShowAdsIfPassedIfCan();
    void ShowInterstitial();
    void ShowRewardedInterstitialAd();
    void OpenPrivacyOptions();
    void ResetConsentInformation();
    // Time back to normal, every loaded ad destroyed, banners gone.
    void RemoveAds();

    void RequestAdmobInterstitial();
    void RequestAppOpenAd();
    void RequestVideoAd();
    void RequestRewardedInterstitialAd();
    bool CanRequestAds() const;
    bool IsAppOpenAdAvailable() const;
    void ShowAppOpenAd();
    void OnAppStateChanged(platform::AppState state);

    // Without callers; the same tests as the kinds' own.
    bool HaveSetupConsent() const;
    bool ConsentActive() const;
    void SetConsentActive(bool value);
    bool IsAdmobRewardedAvailable() const { return IsVideoAvailable(true); }
    bool IsAdmobInterstitialAvailable() const;

    // The loaded ads (tests).
    std::shared_ptr<platform::FullScreenAd> LoadedAd(platform::AdKind kind) const;

private:
    using Kind = platform::AdKind;
    static constexpr size_t KindCount = 4;

    void InitializeAdsConsent();
    void OnConsentGathered(const std::string* error);
    void InitMobileAds();
    void GatherConsent(std::function<void(const std::string* error)> onComplete);
    void ShowPrivacyOptionsForm(std::function<void(const std::string* error)> onComplete);
    void UpdatePrivacyButton();
    void UpdateErrorPopup(const std::string* message);
    // onComplete, then the popup.
    std::function<void(const std::string*)> WithPopup(std::function<void(const std::string*)> onComplete);
    void DestroyAppOpenAd();
    void OnCountAdClick();
    void CheckAdClickWarn();
    void CheckAdClickBan();
    void CountWatchedAd();

    // One load of a kind: none while another is in flight or ads are banned; the answer goes to
    // onLoaded, a failure logs and tries again later.
    void Load(Kind kind, std::function<void(std::shared_ptr<platform::FullScreenAd>)> onLoaded);
    // Keeps ad as the kind's loaded one, destroying the one it replaces.
    void Keep(Kind kind, std::shared_ptr<platform::FullScreenAd> ad);
    std::shared_ptr<platform::FullScreenAd>& Slot(Kind kind) { return ads[static_cast<size_t>(kind)]; }
    const std::shared_ptr<platform::FullScreenAd>& Slot(Kind kind) const {
        return ads[static_cast<size_t>(kind)];
    }
    // The rewarded showing's one answer: at its close, or when it can no longer close.
    void AnswerRewardedShowing();

    bool initialized = false;
    bool listeningToAppState = false;
    engine::ListenerId appStateListener = 0;
    std::array<std::shared_ptr<platform::FullScreenAd>, KindCount> ads;
    std::array<bool, KindCount> loading{};
    // Loads asked for before the last RemoveAds are not kept.
    int generation = 0;

    // The rewarded showing under way.
    struct Showing {
        std::function<void()> onSuccess;
        std::function<void()> onError;
        bool rewardSeen = false;
    };
    std::optional<Showing> pending;
};

}  // namespace game
