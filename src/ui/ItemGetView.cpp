#include "ui/ItemGetView.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "objects/BombDef.h"
#include "player/ItemDef.h"
#include "ui/GuiHost.h"

namespace game {

engine::Object* ItemGetView::CopyIcon(const engine::Object& source, engine::Object* parent) {
    return ItemDef::CopyIcon(source, parent);
}

void ItemGetView::OnStarted() {
    GuiView::OnStarted();
    if (engine::Object* t = IconTemplate.Get()) t->SetActive(false);
}

void ItemGetView::ShowAnimated(const std::string& itemName) {
    const GuiHost* host = GuiHost::Find();
    ItemDef* item = host && host->GetItem ? host->GetItem(itemName) : nullptr;
    if (engine::Object* previous = icon.Get()) engine::DestroyImmediate(previous);
    icon.Reset();
    const engine::Object* source = item ? item->Icon.Get() : nullptr;
    engine::Object* place = IconTemplate.Get();
    if (!source || !place) return;

    engine::Object* copy = CopyIcon(*source, place->Parent());
    copy->SetLocalPosition(place->LocalPosition());
    copy->SetLocalScale(place->LocalScale());
    if (GuiMaterial) {
        if (auto* look = copy->GetComponentInChildren<engine::Renderer>(true))
            look->SetSharedMaterial(GuiMaterial);
    }
    icon = copy;

    if (Hiding()) StopCurrentSequence();
    Show();
    const bool bomb = dynamic_cast<BombDef*>(item) != nullptr;
    Play(bomb ? IntroBombSequence : std::string(IntroSequence), [this] { Hide(); });
}

}  // namespace game
