/*
 * Gives the power-up items their shared parts: copying an icon's object tree, spotting duplicates
 * and pricing. Redundant combines the subclass's IsActive with Equals over a list, while
 * ActualCost draws a table index and leaves the arithmetic to CostAt.
 */
#include "player/ItemDef.h"

#include <cmath>
#include <typeinfo>

#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "game/GameVars.h"

namespace game {

namespace {

// Recurses with one layer for the whole tree. Transforms, tags and sprite settings are carried
// over; other kinds of component are not.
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

engine::Object* ItemDef::CopyIcon(const engine::Object& source, engine::Object* parent) {
    engine::Object* copy = engine::Object::Create(source.Name(), parent);
    CopyInto(source, *copy, parent ? parent->Layer() : source.Layer());
    // Only the root is forced on; the children keep their originals' active state, so hidden parts
    // of an icon stay hidden.
    copy->SetActive(true);
    return copy;
}

bool ItemDef::Redundant(const Digger* digger, const std::vector<ItemDef*>& items) const {
    if (IsActive(digger)) return true;
    for (const ItemDef* item : items) {
        if (item && item->Equals(*this)) return true;
    }
    return false;
}

bool ItemDef::Equals(const ItemDef& other) const {
    // Compares runtime types, so two different kinds of item at the same price are not equal.
    return typeid(*this) == typeid(other) && Cost == other.Cost;
}

int ItemDef::ActualCost() const {
    // The last multiplier of the table is never drawn.
    const int count = static_cast<int>(GameVars::StoreLevelMultiplier.size());
    return CostAt(engine::Random::Range(0, count - 1));
}

int ItemDef::CostAt(int multiplierIndex) const {
    const auto& table = GameVars::StoreLevelMultiplier;
    const int last = static_cast<int>(table.size()) - 1;
    // An index outside the table is clamped to its nearest end: with ten entries, -1 reads entry 0
    // and 12 reads entry 9. The table must not be empty.
    const int index = multiplierIndex < 0 ? 0 : (multiplierIndex > last ? last : multiplierIndex);
    // Single precision on purpose: 25 x 1.1f lands on 27.5 and rounds to 28.
    const float price = static_cast<float>(Cost) * table[static_cast<size_t>(index)];
    // In the default rounding mode a half goes to the even neighbour, so 22.5 becomes 22.
    return static_cast<int>(std::nearbyint(price));
}

}  // namespace game
