#pragma once
// The game's own page in the phone's store, where a player rates it: "market://details?id=" followed
// by the game's store id (the "Store": "StoreID" entry of the "Settings" data). It is the one address
// the game opens outside itself (Application::OpenURL).
//
// Opening it leaves the game for the store as on a phone: the application loses its focus and goes
// to the background; when the page closes it comes back (resumed, then focused). On the desktop the
// page is a stand-in that the player closes (StandInScreens); where none shows, the page closes by
// itself after UnseenSeconds of real time.

#include <string>
#include <string_view>

namespace platform {

class StorePage {
public:
    static constexpr std::string_view AddressPrefix = "market://details?id=";
    // How long a page nobody sees stays open.
    static constexpr double UnseenSeconds = 3.0;

    // The store id of the settings; empty when they hold none, or one that is not a store id
    // (letters, digits and underscores in dot-separated parts, each starting with a letter).
    static std::string StoreId();
    // The page's address; empty without a store id.
    static std::string Address();
    static bool IsOpen();
    // Times the page was opened (tests).
    static int OpenedCount();

    // Shows the page and puts the game in the background; nothing while it is open already.
    static void Open();
    // Takes the page away and brings the game back; nothing while it is closed.
    static void Close();
    // Closed, never opened, the settings read again (tests).
    static void Reset();
    // Puts id in place of the settings' store id until Reset (tests); it must still be a store id.
    static void SetStoreId(std::string id);

    static bool IsStoreId(std::string_view id);
};

}  // namespace platform
