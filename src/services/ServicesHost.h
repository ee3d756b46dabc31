#pragma once
// What the game asks of the outside services: advertising, the store, the game-services platform and
// the device's network. One host for them all, for the whole program as the services themselves are:
// each service's manager fills in its own part and leaves the others alone (a part that a test put
// in place first stays). GameParts goes the other way: what the services ask of the game.
// Until one does, an unset operation does nothing and an unset question answers as written beside it;
// an operation that takes callbacks calls one of them once the service has answered. Buying goes
// through the store front, Purchaser. Main thread only.

#include <functional>
#include <string>
#include <vector>

namespace game {

class ServicesHost {
public:
    // The advertising manager's part.
    struct Advertising {
        // Brings advertising up at the game's start (the consent form first).
        std::function<void()> Initialize;
        // A rewarded video is ready to be shown. Unset: none ever is.
        std::function<bool()> RewardedVideoReady;
        // Shows it: the reward calls onReward, a failure or an early close onFail. Unset: onFail at once.
        std::function<void(std::function<void()> onReward, std::function<void()> onFail)> ShowRewardedVideo;
        // At the end of a run: an interstitial when one is due.
        std::function<void()> ShowOrPassAdsIfCan;
        // Takes the advertisements away (the player clicked them too often).
        std::function<void()> RemoveAds;
        // Starts consent and the advertisements over: marked not initialized, then initialized again.
        std::function<void(bool value)> SetInitialized;
        std::function<void()> Init;
        // The consent service's privacy-options form (the privacy button).
        std::function<void()> OpenPrivacyOptions;
    };

    // The store's part besides buying.
    struct Store {
        std::function<void()> Initialize;
        std::function<void()> RestorePurchases;
    };

    // The game-services platform's part: sign-in, scores, leaderboards and achievements.
    struct GameServices {
        std::function<void()> Initialize;
        // Signed in. Unset: not (the settings screen then says that game services are off).
        std::function<bool()> LoggedIn;
        std::function<void()> Logout;
        // Signs in (asking the player when force is set); done once the platform has answered.
        std::function<void(bool force, std::function<void()> done)> LoadGooglePlayServices;
        // The best score: posted to the leaderboard, and told to the platform's own records.
        std::function<void(int score)> PostScore;
        std::function<void(int score)> NotifyScore;
        // The mission level reached: every rank achievement up to it.
        std::function<void(int missionLevel)> NotifyMissionLevel;
        // Signs in when needed and opens the platform's own screen; done once the sign-in has ended.
        std::function<void(std::function<void()> done)> ShowLeaderboard;
        std::function<void(std::function<void()> done)> ShowAchievements;
    };

    // What the services ask of the game; the game object fills it in (GameHosts.cpp). Unset: the
    // game has no such part, and nothing happens.
    struct GameParts {
        // The daily counter of watched ads, one up.
        std::function<void()> CountWatchedAd;
        // The dialogs of the ad-click warning and ban.
        std::function<void()> ShowWarningBeforeBanAd;
        std::function<void()> ShowBanAd;
        // The consent error popup, with the service's message.
        std::function<void(const std::string& message)> ShowConsentError;
        // The privacy-options button.
        std::function<void(bool interactable)> SetPrivacyButtonInteractable;
        // The purchase overlay: waiting for the store, the store's error, closed (each only once
        // the GUI is ready).
        std::function<void()> ShowStoreProcessing;
        std::function<void()> ShowStoreError;
        std::function<void()> HideStoreProcessing;
        // The heart packs on sale, by store product id. Unset: none.
        struct HeartPack {
            std::string ProductId;
            int Hearts = 0;
        };
        std::function<std::vector<HeartPack>()> HeartPacks;
        // The GUI takes input (off while the game services sign in).
        std::function<void(bool enabled)> SetGuiEnabled;
        // The game has loaded and is ready. Unset: not.
        std::function<bool()> GameReady;
        // Every screen hidden and the game's scene loaded again (an adopted cloud save).
        std::function<void()> ReloadGame;
    };

    Advertising Ads;
    Store Purchases;
    GameServices Games;
    GameParts Game;
    // The device reports no connection. Unset: the device's own report (which the desktop's --offline
    // turns off).
    std::function<bool()> NoInternet;

    // The program's host.
    static ServicesHost& Instance();
    // Every part back to unset (tests).
    static void Reset();

    // The answers and calls that stand in for an unset part.
    bool InternetMissing() const;
    bool RewardedVideoReady() const;
    void ShowRewardedVideo(std::function<void()> onReward, std::function<void()> onFail) const;
};

}  // namespace game
