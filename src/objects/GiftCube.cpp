/*
 * At the start the host chooses the gift by the current time, and a copy of its item's icon is
 * hung on the block. From then on a hit by the player character breaks the block and redeems Gift,
 * while landing or being blocked makes the block hit the object in its way, if ShouldHit admits
 * it. The host's callbacks are optional: without ChooseGift, Gift stays empty, and without
 * RedeemGift the block just breaks.
 */
#include "objects/GiftCube.h"

#include "engine/core/DateTime.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "objects/PushCube.h"
#include "player/DiggerHost.h"
#include "player/ItemDef.h"
#include "world/Breakable.h"
#include "world/Coin.h"
#include "world/Walker.h"
#include "world/World.h"
#include "world/WorldHost.h"

namespace game {

void GiftCube::OnStarted() {
    DiggerHost* host = DiggerHost::Find();
    Gift = host && host->ChooseGift ? host->ChooseGift(engine::DateTime::Now()) : std::string();
    if (engine::Object* crown = Crown.Get()) crown->SetActive(false);

    ItemDef* item = host && host->GetItem ? host->GetItem(Gift) : nullptr;
    const engine::Object* icon = item ? item->Icon.Get() : nullptr;
    engine::Object* parent = IconParent.Get();
    // Without an icon or a parent for it the block keeps its gift and only the picture is left
    // out.
    if (!icon || !parent) return;
    engine::Object* copy = ItemDef::CopyIcon(*icon, parent);
    copy->SetLocalPosition(engine::Vector3::Zero());
    copy->SetLocalRotation(engine::Quaternion::Identity());
    copy->SetLocalScale(IconScale);
    if (RuravGiftMaterial) {
        if (auto* look = copy->GetComponentInChildren<engine::Renderer>(true))
            look->SetSharedMaterial(RuravGiftMaterial);
    }
}

bool GiftCube::ShouldHit(const WorldObject* wo) {
    if (!wo) return false;
    if (wo->IsEnemy() || dynamic_cast<const Coin*>(wo) || dynamic_cast<const PushCube*>(wo)) return true;
    const WorldHost* host = WorldHost::Find();
    return host && host->IsPlayerCharacter(wo);
}

void GiftCube::OnGrounded() {
    if (!World::HasInstance()) return;
    WorldObject* below =
        World::Instance().GetTile(World::Instance().NormalizeCoord(Coord + game::Coord::Down));
    if (ShouldHit(below)) below->OnHit(engine::Vector3::Down(), this, nullptr);
}

void GiftCube::OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) {
    const WorldHost* world = WorldHost::Find();
    if (!hitter || !world || !world->IsPlayerCharacter(hitter)) return;
    game::Breakable* breakable = Breakable.Get();
    // A block already broken stops here, so a second blow does not redeem the gift again.
    if (!breakable || breakable->Broken()) return;
    breakable->Break(direction, hitter);
    if (DiggerHost* host = DiggerHost::Find(); host && host->RedeemGift) host->RedeemGift(Gift);
}

bool GiftCube::OnMoveTo(const engine::Vector3& direction, WorldObject* wo) {
    if (!ShouldHit(wo)) return false;
    // The hit may destroy the object, so a Ref is kept to ask afterwards; the walker moves on only
    // if the object still exists and is broken.
    const engine::Ref<WorldObject> struck = wo;
    wo->OnHit(direction, this, nullptr);
    if (struck && struck->Broken()) {
        if (game::Walker* walker = Walker.Get()) walker->Move(direction);
    }
    return false;
}

void GiftCube::Disarm() {
    if (game::Breakable* breakable = Breakable.Get()) breakable->Break(engine::Vector3::Up(), nullptr);
}

}  // namespace game
