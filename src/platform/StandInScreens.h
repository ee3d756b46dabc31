#pragma once
// What shows the stand-ins for the outside services to a player: the consent form, the full-screen
// advertisement and the store's purchase sheet. The desktop program's screens register here; while
// none is registered, or the settings say the stand-ins answer by themselves ("screens": false),
// each stand-in answers as its settings say, without showing anything.

#include <functional>
#include <memory>
#include <string>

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

    // The registered screens when the settings want them shown, else none.
    static StandInScreens* Current();
    static void Register(StandInScreens* screens);
    // Only the screens registered drop out.
    static void Unregister(StandInScreens* screens);
};

}  // namespace platform
