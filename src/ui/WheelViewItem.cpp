/*
 * Swaps a slot between its unlit and lit objects and hands out its reward.
 */
#include "ui/WheelViewItem.h"

#include "engine/scene/Object.h"
#include "player/DiggerHost.h"
#include "player/ItemDef.h"
#include "ui/GuiHost.h"

namespace game {

namespace {
void SetAll(const std::vector<engine::Ref<engine::Object>>& objects, bool active) {
    for (const auto& o : objects) {
        if (engine::Object* object = o.Get()) object->SetActive(active);
    }
}
}  // namespace

void WheelViewItem::TurnOff() {
    SetAll(Off, true);
    SetAll(On, false);
}

void WheelViewItem::TurnOn() {
    SetAll(Off, false);
    SetAll(On, true);
}

void WheelViewItem::Activate() {
    // Egg takes precedence, and NextRunItem is then not looked up. If no host or item is found,
    // nothing is given, but the run is still asked to start.
    if (Egg) {
        GuiHost::Do(&GuiHost::ActivateChicken);
    } else if (GuiHost* host = GuiHost::Find(); host && host->GetItem) {
        if (ItemDef* item = host->GetItem(NextRunItem)) item->Activate(DiggerHost::Player());
    }
    GuiHost::Do(&GuiHost::StartRun);
}

}  // namespace game
