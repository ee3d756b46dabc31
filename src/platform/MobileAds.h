#pragma once
// The advertising service, shaped as the phone platforms' advertising SDK is: start-up options, a
// request configuration, initialization, four kinds of full-screen ad that are loaded by unit id and
// then shown once (can-show, show, destroy, and the events opened, impression, paid, clicked,
// closed and show failed; the rewarded kinds also hand over a reward), and the application's
// foreground and background event.
//
// The stand-in answers every load after its latency ("ad-latency") with an ad, no ad, or an error
// ("ads"). A shown ad runs for "ad-seconds": on the desktop the advertisement is shown to the
// player (StandInScreens); otherwise a viewer nobody sees does what "ad-watch" says. While an ad
// shows, the world's sound holds still and the music is silent. With the main-thread option set the
// events arrive through the main-thread queue, as the game asks for; without it they are raised at
// once, as a device's SDK thread would.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace platform {

enum class AdKind { Interstitial, AppOpen, Rewarded, RewardedInterstitial };
enum class AppState { Foreground, Background };

struct AdRequest {};

struct AdError {
    int Code = 0;
    std::string Message;
};

struct AdValue {
    std::string CurrencyCode;
    long long Value = 0;  // micros of the currency
};

struct Reward {
    std::string Type;
    double Amount = 0;
};

struct RequestConfiguration {
    std::vector<std::string> TestDeviceIds;
};

struct InitializationStatus {
    bool Ready = true;
};

class FullScreenAd;

// One showing of an ad, driven by whoever shows it: the desktop's advertisement screen or the
// viewer nobody sees. Each step happens at most once, in the order the SDK keeps: a click and the
// reward only while the ad is up, nothing after the close.
class AdShowing {
public:
    AdShowing(std::shared_ptr<FullScreenAd> ad, double seconds);
    AdKind Kind() const { return kind; }
    bool Rewarded() const;
    // How long the advertisement runs before its reward (and, for every kind, its close button).
    double Seconds() const { return seconds; }
    bool RewardGranted() const { return rewardGranted; }
    bool Ended() const { return ended; }

    void Click();
    // The advertisement ran to its end: a rewarded kind hands over its reward.
    void Reward();
    void Close();

private:
    std::shared_ptr<FullScreenAd> ad;
    AdKind kind;
    double seconds;
    bool clicked = false;
    bool rewardGranted = false;
    bool ended = false;
};

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    using LoadCallback =
        std::function<void(std::shared_ptr<FullScreenAd> ad, const std::optional<AdError>& error)>;

    // Loads an ad of that kind; the callback gets an ad, or none with an error (no ad and no error
    // when the network had none to give).
    static void Load(AdKind kind, const std::string& unitId, const AdRequest& request, LoadCallback onLoaded);

    AdKind Kind() const { return kind; }
    const std::string& UnitId() const { return unitId; }
    // Loaded, not yet shown, not destroyed.
    bool CanShowAd() const;
    bool Destroyed() const { return destroyed; }
    // A rewarded kind hands its reward to onReward.
    void Show(std::function<void(const platform::Reward& reward)> onReward = {});
    void Destroy();

    engine::Event<> OnAdFullScreenContentOpened;
    engine::Event<> OnAdFullScreenContentClosed;
    engine::Event<> OnAdImpressionRecorded;
    engine::Event<> OnAdClicked;
    engine::Event<const AdError&> OnAdFullScreenContentFailed;
    engine::Event<const AdValue&> OnAdPaid;

    FullScreenAd(AdKind kind, std::string unitId);

private:
    friend class AdShowing;
    // Raised through the main-thread queue when the game asked for that.
    void Raise(std::function<void(FullScreenAd&)> event);

    AdKind kind;
    std::string unitId;
    bool shown = false;
    bool destroyed = false;
    std::function<void(const platform::Reward&)> onReward;
};

class MobileAds {
public:
    static void SetiOSAppPauseOnBackground(bool pause);
    static void RaiseAdEventsOnUnityMainThread(bool raise);
    static bool RaisesAdEventsOnMainThread();
    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    static const RequestConfiguration& GetRequestConfiguration();
    static void Initialize(std::function<void(const InitializationStatus& status)> onInitialized);
    // The application went to the background or came back to the foreground.
    static engine::Event<AppState>& AppStateChanged();
    static std::string_view StateName(AppState state);
    // Runs action during the next frame update (the SDK's main-thread executor).
    static void ExecuteInUpdate(std::function<void()> action);

    // What the stand-in has seen (tests): loads asked for by kind, and the showing now up, if any.
    static int LoadCount(AdKind kind);
    static std::shared_ptr<AdShowing> CurrentShowing();
    // Every option and count back to the start; ads still out keep working (tests).
    static void Reset();

private:
    friend class AdShowing;
    friend class FullScreenAd;
};

}  // namespace platform
