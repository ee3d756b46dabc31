#include "ui/ItemGetView.h"

#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "objects/BombDef.h"
#include "player/ItemDef.h"
#include "ui/GuiHost.h"

namespace game {

namespace {

void CopyInto(const engine::Object& source, engine::Object& copy, int layer) {
    copy.SetLayer(layer);
    copy.SetTag(source.Tag());
    copy.SetLocalPosition(source.LocalPosition());
    copy.SetLocalRotation(source.LocalRotation());
    copy.SetLocalScale(source.LocalScale());
    if (const auto* from = source.GetComponent<engine::SpriteRenderer>()) {
        auto* to = copy.AddComponent<engine::SpriteRenderer>();
        to->SetShapes(from->Shapes());
        if (from->Picture()) to->SetPicture(from->Picture(), from->PictureSize());
        to->SetPictureCenter(from->PictureCenter());
        to->SetFlipX(from->FlipX());
        to->SetFlipY(from->FlipY());
        to->SetColor(from->GetColor());
        to->SetSortingLayer(from->SortingLayer());
        to->SetSortingOrder(from->SortingOrder());
        to->SetSharedMaterial(from->SharedMaterial());
        to->SetEnabled(from->Enabled());
    }
    for (const engine::Object* child : source.Children()) {
        engine::Object* made = engine::Object::Create(child->Name(), &copy);
        made->SetActive(child->ActiveSelf());
        CopyInto(*child, *made, layer);
    }
}

}  // namespace

engine::Object* ItemGetView::CopyIcon(const engine::Object& source, engine::Object* parent) {
    engine::Object* copy = engine::Object::Create(source.Name(), parent);
    CopyInto(source, *copy, parent ? parent->Layer() : source.Layer());
    copy->SetActive(true);
    return copy;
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
