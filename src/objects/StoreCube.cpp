/*
 * Stocks the shop blocks of a section and carries out purchases. ChooseItemsIn gathers the blocks,
 * and ChooseItems fills one shared list, first with items cheap enough for the depth, then by
 * random draws, shuffles it and hands an entry to each block. After that the physics tick shows or
 * hides the store card, while OnHit checks the coins, breaks the block and leaves the delayed
 * activation to the host. The list is static and cleared for each new group of blocks, so it
 * serves one section at a time.
 */
#include "objects/StoreCube.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Object.h"
#include "game/GameVars.h"
#include "game/SaveGame.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "player/ItemDef.h"
#include "world/Breakable.h"
#include "world/World.h"
#include "world/WorldHost.h"

namespace game {

namespace {

std::vector<ItemDef*> AllItems() {
    DiggerHost* host = DiggerHost::Find();
    return host && host->Items ? host->Items() : std::vector<ItemDef*>{};
}

ItemDef* FindItem(const std::string& name) {
    DiggerHost* host = DiggerHost::Find();
    return host && host->GetItem ? host->GetItem(name) : nullptr;
}

// The items chosen so far are part of the question, so it has to be asked again after every
// addition to the list.
bool Offerable(const ItemDef* item, const Digger* player, const std::vector<ItemDef*>& chosen) {
    return item && item->StoreItem() && !item->Redundant(player, chosen);
}

// A callback that is not set counts as a no.
bool AdAllowed(const WorldHost* world) {
    if (!world || !world->CanShowAdCube) return false;
    if (!world->GuiReady || !world->GuiReady()) return false;
    const DiggerHost* host = DiggerHost::Find();
    return host && host->CanShowAd && host->CanShowAd();
}

}  // namespace

// Serves the shuffle alone; the top-up draws in ChooseItems come from engine::Random.
engine::RandomGenerator& StoreCube::Rng() {
    static engine::RandomGenerator rng = engine::RandomGenerator::FromClock();
    return rng;
}

std::vector<ItemDef*>& StoreCube::ChosenItems() {
    static std::vector<ItemDef*> chosenItems;
    return chosenItems;
}

std::int64_t StoreCube::AffordableAt(int scoreMeters) {
    // At 11 metres this is ten times CoinsPerLevel, at 1 metre it is 0. Both operands are widened
    // before the arithmetic, not after it.
    return static_cast<std::int64_t>(GameVars::CoinsPerLevel) * (static_cast<std::int64_t>(scoreMeters) - 1);
}

void StoreCube::ChooseItems(const std::vector<StoreCube*>& cubes) {
    if (cubes.empty()) return;
    std::vector<ItemDef*>& chosen = ChosenItems();
    chosen.clear();
    const std::vector<ItemDef*> items = AllItems();
    if (items.empty()) {
        engine::Log::Error("ChooseItems: no items to choose from");
        return;
    }
    const Digger* player = DiggerHost::Player();
    const std::int64_t affordable = AffordableAt(SaveGame::Instance().ScoreMeters());
    // This pass does not stop at the number of blocks. With six affordable items and three blocks,
    // all six are listed and the shuffle decides which three are used.
    for (ItemDef* item : items) {
        if (Offerable(item, player, chosen) && item->ActualCost() <= affordable) chosen.push_back(item);
    }
    // Shallow down nothing is cheap enough: blocks are stocked whatever the price.
    for (int draw = 0; draw < MaxTopUpDraws && chosen.size() < cubes.size(); ++draw) {
        // A draw can land on an item that is not offerable and is then wasted, hence a cap on
        // draws instead of a loop until the list is long enough.
        ItemDef* item = items[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
        if (Offerable(item, player, chosen)) chosen.push_back(item);
    }
    if (chosen.size() < cubes.size()) {
        engine::Log::Error("ChooseItems: not enough chosenItems");
        // Leaving here also keeps CanShowAdCube as it was, so a later section can still use it.
        return;
    }
    Shuffle(chosen);

    WorldHost* world = WorldHost::Find();
    for (size_t i = 0; i < cubes.size(); ++i) {
        if (AdAllowed(world)) {
            // A missing wheel leaves the block its own item; the lookup has said what is missing.
            if (ItemDef* fortune = FindItem(AdItemName)) chosen[i] = fortune;
        }
        if (StoreCube* cube = cubes[i]) cube->Choose(chosen[i]);
    }
    // Cleared only after the loop; inside it, the blocks after the first would no longer be
    // allowed the advertisement.
    if (world && world->CanShowAdCube) world->CanShowAdCube = false;
}

void StoreCube::ChooseItemsIn(const engine::Object& section) {
    std::vector<StoreCube*> stores;
    for (StoreCube* store : section.GetComponentsInChildren<StoreCube>(true)) {
        // A switched-off block would use up an item and could make ChooseItems find too few for
        // the rest.
        if (World::SwitchedOnWithin(store->Owner(), section)) stores.push_back(store);
    }
    ChooseItems(stores);
}

void StoreCube::Choose(ItemDef* offered) {
    // A null offer takes the item off sale: OnHit and BreakableBy both refuse without one.
    item = offered;
    if (!offered) return;
    // Asked once and kept, so that the label, BreakableBy and OnHit all work with the same price.
    cost = offered->ActualCost();
    if (engine::TextRenderer* text = Cost.Get()) text->SetText(std::to_string(cost));

    if (engine::Object* icons = IconParent.Get()) {
        for (engine::Object* child : icons->Children())
            engine::DestroyImmediate(child);
        if (const engine::Object* icon = offered->Icon.Get()) {
            engine::Object* copy = ItemDef::CopyIcon(*icon, icons);
            copy->SetLocalPosition(engine::Vector3::Zero());
            copy->SetLocalRotation(engine::Quaternion::Identity());
            copy->SetLocalScale(IconScale);
            // Drawn over the holder's own look, when it has one (the block's face).
            if (const auto* face = icons->GetComponent<engine::Renderer>()) {
                for (engine::Renderer* r : copy->GetComponentsInChildren<engine::Renderer>(true)) {
                    r->SetSortingLayer(face->SortingLayer());
                    // With the face at order 5, icon parts at 0 and 2 end up at 6 and 8: above the
                    // face and still in their own order.
                    r->SetSortingOrder(face->SortingOrder() + 1 + r->SortingOrder());
                }
            }
        }
    }
    if (engine::Object* price = CostContainer.Get()) price->SetActive(offered->Cost > 0);
    if (engine::Object* ad = AdContainer.Get()) ad->SetActive(offered->Cost == 0);
}

bool StoreCube::CharacterBeside() const {
    const Digger* player = DiggerHost::Player();
    if (!player || !World::HasInstance()) return false;
    const World& world = World::Instance();
    const game::Coord at = player->Coord;
    return at == world.NormalizeCoord(Coord + game::Coord::Up) ||
           at == world.NormalizeCoord(Coord + game::Coord::Down);
}

void StoreCube::OnPhysicsTick() {
    DiggerHost* host = DiggerHost::Find();
    if (!host) return;
    if (CharacterBeside()) {
        if (host->ShowStoreCard) host->ShowStoreCard(this);
    } else if (host->HideStoreCard) {
        // Every stocked or empty block away from the character calls this on each tick, so the
        // host gets the block to tell whose card is meant.
        host->HideStoreCard(this);
    }
}

bool StoreCube::BreakableBy(WorldObject* hitter) {
    const WorldHost* world = WorldHost::Find();
    return item && hitter && world && world->IsPlayerCharacter(hitter) && hitter->Coins >= cost;
}

void StoreCube::OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) {
    ItemDef* offered = item.Get();
    const WorldHost* world = WorldHost::Find();
    if (!offered || !hitter || !world || !world->IsPlayerCharacter(hitter)) return;
    Digger* player = DiggerHost::Player();
    if (!player) return;
    if (player->Coins < cost) {
        auto restart = [](engine::Timeline* timeline) {
            // Stopped first, so that a repeated blow shows the animation from its beginning.
            timeline->Stop();
            timeline->Play();
        };
        // A blow from the side matches neither direction and plays nothing.
        if (direction == engine::Vector3::Up()) {
            if (engine::Timeline* up = NotEnoughUpSequence.Get()) restart(up);
        } else if (direction == engine::Vector3::Down()) {
            if (engine::Timeline* down = NotEnoughDownSequence.Get()) restart(down);
        }
        return;
    }

    DiggerHost* host = DiggerHost::Find();
    if (host && host->HideStoreCard) host->HideStoreCard(this);
    if (game::Breakable* breakable = Breakable.Get()) breakable->Break(direction, hitter);
    // On the game object, so that it runs on after the block has gone.
    if (host) host->StartRoutine(ActivateItem(offered, player));
    if (host && host->ShowItemGet) host->ShowItemGet(offered->Owner().Name());
    // The price was covered at the check above, but the break and the host's callbacks have run
    // since; the floor keeps the balance from going negative.
    player->Coins = std::max(0, player->Coins - cost);
}

engine::Routine StoreCube::ActivateItem(engine::Ref<ItemDef> bought, engine::Ref<Digger> digger) {
    co_await engine::WaitForSeconds(ActivateDelay);
    // The item is held by reference over the wait: if it has been destroyed meanwhile, nothing is
    // activated.
    if (ItemDef* def = bought.Get()) def->Activate(digger.Get());
}

}  // namespace game
