#pragma once
// What shows the stand-ins for the outside services to a player: the consent form, the full-screen
// advertisement, the store's purchase sheet and the game's store page, and the game services' sign-in
// sheet, unlock toast and lists, a local notification that fires while the game is played and the
// store's update prompt. The desktop
// program's screens register here; while none is registered, or the settings say the stand-ins answer by
// themselves ("screens": false), each stand-in answers as its settings say, without showing anything.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GamesPlatform.h"
#include "platform/Notifications.h"
#include "platform/StandInSettings.h"

namespace platform {

class AdShowing;

// What the store's purchase sheet shows.
struct StoreSheet {
    std::string ProductId;
    std::string Title;
    std::string Price;
};

class StandInScreens {
public:
    virtual ~StandInScreens() = default;

    // The consent form, first asked (privacyOptions false) or reopened from the game's privacy
    // button (true). done gets the player's answer once; a form that cannot be shown answers Error.
    virtual void ShowConsentForm(bool privacyOptions, std::function<void(ConsentAnswer)> done) = 0;
    // A full-screen advertisement: the screen drives the showing (its click, reward and close).
    virtual void ShowAd(std::shared_ptr<AdShowing> showing) = 0;
    // The store's purchase sheet: done gets true once for buy, false for cancel. False when these
    // screens have no sheet: the store then answers by its settings.
    virtual bool ShowStoreSheet(const StoreSheet&, std::function<void(bool buy)>) { return false; }
    // The game services' sign-in sheet for a request: done gets once whether the player signed in (a
    // sheet that cannot be shown declines). A request that ends otherwise (the game gave up on it)
    // takes the sheet away.
    virtual void ShowSignIn(std::shared_ptr<const Operation<std::string>> request,
                            std::function<void(bool signedIn)> done) {
        if (done) done(false);
    }
    // The toast of an achievement the player has just unlocked.
    virtual void ShowAchievementUnlocked(const AchievementRecord& achievement) {}
    // The platform's lists; closed runs once the player closes them.
    virtual void ShowAchievements(std::vector<AchievementRecord> achievements, std::function<void()> closed) {
        if (closed) closed();
    }
    virtual void ShowLeaderboard(std::vector<LeaderboardRow> rows, std::function<void()> closed) {
        if (closed) closed();
    }
    // The game's store page at that address; closed runs once the player leaves it. False when
    // these screens have no page: it then closes by itself.
    virtual bool ShowStorePage(const std::string&, std::function<void()>) { return false; }

    // A local notification that has just fired.
    virtual void ShowNotification(const LocalNotification& notification) {}
    // The store's prompt of an immediate update to the version: done gets once whether the player
    // updates. False when these screens have no prompt: the update then ends by its settings.
    virtual bool ShowUpdatePrompt(int versionCode, std::function<void(bool update)> done) { return false; }

    // The registered screens when the settings want them shown, else none.
    static StandInScreens* Current();
    static void Register(StandInScreens* screens);
    // Only the screens registered drop out.
    static void Unregister(StandInScreens* screens);
};

}  // namespace platform
