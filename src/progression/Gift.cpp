/*
 * Turns a gift's item name into translation keys and hands the item over through callbacks of the
 * digger and tutorial hosts, passing over a host or callback that is absent.
 */
#include "progression/Gift.h"

#include "engine/text/Localization.h"
#include "game/SaveGame.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "player/ItemDef.h"
#include "progression/GiftManager.h"
#include "progression/TutorialHost.h"

namespace game {

std::string Gift::DisplayName() const {
    return engine::Localization::Instance().GetTranslation("Item" + Name + "Name");
}

std::string Gift::NotificationKey() const {
    const std::string own = "Item" + Name + "Notification";
    std::string text;
    // A translation that exists but is empty counts as missing, so the reminder does not end up
    // blank.
    if (engine::Localization::Instance().TryGetTranslation(own, text) && !text.empty()) return own;
    return "NotificationItem";
}

void Gift::Redeem() const {
    DiggerHost* digger = DiggerHost::Find();
    ItemDef* item = digger && digger->GetItem ? digger->GetItem(Name) : nullptr;
    if (item) item->Activate(DiggerHost::Player());
    TutorialHost* host = TutorialHost::Find();
    if (host && host->StartRun) host->StartRun();
    if (digger && digger->ShowItemGet) digger->ShowItemGet(Name);
    SaveGame& save = SaveGame::Instance();
    // The waiting mark is cleared and saved before the reminders are rebuilt; while it stays set,
    // GiftManager::Refresh places the block again.
    save.SetPlaceGift(false);
    save.Save();
    if (host && host->RescheduleNotifications) host->RescheduleNotifications();
    if (GiftManager::HasInstance()) GiftManager::Instance().forceCharacter = false;
}

}  // namespace game
