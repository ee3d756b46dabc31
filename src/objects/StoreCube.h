#pragma once
// The in-run shop block. When a section is placed, its store blocks are handed to ChooseItems (the
// game object passes the world's word on, WorldHost::SectionPlaced), which gives each a different
// power-up item with a price drawn for it. While the character stands right above or right below a
// block, the store card describes the block's item. A blow by the character buys it when the run's
// coins cover the price; otherwise a short "not enough" animation plays, one for a blow from below
// and one for a blow from above. The run's coins pay; the saved coin balance is not touched.

#include <cstdint>
#include <vector>

#include "engine/anim/Timeline.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "world/WorldObject.h"

namespace engine {
class Object;
class TextRenderer;
}  // namespace engine

namespace game {

class Digger;
class ItemDef;

class StoreCube : public WorldObject {
public:
    // Seconds of game time between a purchase and the item taking effect.
    static constexpr float ActivateDelay = 0.2f;
    // Random draws of the top-up at most.
    static constexpr int MaxTopUpDraws = 100;
    // Offered in place of every item while an advertisement block is allowed.
    static constexpr const char* AdItemName = "Fortune";

    engine::Ref<engine::Object> IconParent;
    engine::Vector3 IconScale = engine::Vector3::One();
    engine::Ref<engine::TextRenderer> Cost;
    // Shown for items with a price, and for the item given for watching an advertisement.
    engine::Ref<engine::Object> CostContainer;
    engine::Ref<engine::Object> AdContainer;
    engine::Ref<engine::Timeline> NotEnoughUpSequence;
    engine::Ref<engine::Timeline> NotEnoughDownSequence;

    // The item on sale; none until chosen.
    ItemDef* Item() const { return item.Get(); }
    // The price drawn for it.
    int Price() const { return cost; }

    void OnPhysicsTick() override;
    void OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) override;
    // Only the character, with the run's coins to pay for the item on sale.
    bool BreakableBy(WorldObject* hitter) override;

    // Gives each block a different item (or, while an advertisement block is allowed, each the
    // fortune wheel). With too few items to go round, no block of the section gets one.
    static void ChooseItems(const std::vector<StoreCube*>& cubes);
    // ChooseItems for the store blocks of a placed section that are switched on within it.
    static void ChooseItemsIn(const engine::Object& section);
    // Puts the item on sale at a fresh price, with its icon.
    void Choose(ItemDef* offered);
    // The item takes effect on digger a moment after the purchase.
    static engine::Routine ActivateItem(engine::Ref<ItemDef> bought, engine::Ref<Digger> digger);
    // The price ChooseItems accepts in its first pass at a depth: GameVars::CoinsPerLevel per metre
    // beyond the first, computed wide, so no saved depth can overflow it.
    static std::int64_t AffordableAt(int scoreMeters);
    // The shared generator starts from the clock; a seeded run (the program's --seed, simulate)
    // seeds it, so that the same seed stocks the blocks alike.
    static void SeedShuffle(int seed) { Rng() = engine::RandomGenerator(seed); }
    // Fisher-Yates over the shared generator.
    template <typename T>
    static void Shuffle(std::vector<T>& list) {
        for (int n = static_cast<int>(list.size()); n > 1; --n) {
            const int k = Rng().Next(n);
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n - 1)]);
        }
    }

private:
    static engine::RandomGenerator& Rng();
    static std::vector<ItemDef*>& ChosenItems();
    // The character stands in the cell right above or right below.
    bool CharacterBeside() const;

    engine::Ref<ItemDef> item;
    int cost = 0;
};

}  // namespace game
