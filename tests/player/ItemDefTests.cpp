/*
 * Checks the rules the store items share, then what each item changes on a character. Pricing,
 * equality and redundancy are tried on bare items attached to fresh objects. Activation takes the
 * character as an argument, so one item can be tried on several, and the tests read back the field
 * it set.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/Object.h"
#include "objects/BombDef.h"
#include "objects/CoinMagnetDef.h"
#include "objects/FortuneDef.h"
#include "player/ArmorDef.h"
#include "player/Digger.h"
#include "player/FireWeaponDef.h"
#include "player/HardBootsDef.h"
#include "player/ParachuteDef.h"
#include "support/EngineFixture.h"
#include "world/Walker.h"

namespace {

class ItemDefTest : public testsupport::EngineTest {
protected:
    template <typename T>
    T* Item(int cost) {
        auto* item = Make("Item")->AddComponent<T>();
        item->Cost = cost;
        return item;
    }
    game::Digger* NewDigger(bool withWalker) {
        engine::Object* o = Make("Digger");
        auto* d = o->AddComponent<game::Digger>();
        // Left unset, this gives a character on which a parachute has nothing to act.
        if (withWalker) d->Walker = o->AddComponent<game::Walker>();
        return d;
    }
};

TEST_F(ItemDefTest, PricesUseSinglePrecisionAndRoundHalvesToEven) {
    struct Case {
        int cost;
        int index;  // into the store multipliers 1.0, 1.1, ... 2.0
        int price;
    };
    // Ties go to the even number: 15 x 1.5 = 22.5 gives 22, while 5 x 1.5 = 7.5 gives 8. As a
    // float, 1.1 lies slightly above 1.1, so 15 times it is a tie at 16.5 only when the product is
    // rounded to single precision too. Kept in double it would stay above the half and give 17.
    for (const Case& c : {Case{15, 5, 22}, Case{25, 1, 28}, Case{10, 0, 10}, Case{15, 1, 16}, Case{30, 9, 57},
                          Case{5, 5, 8}, Case{0, 5, 0}}) {
        EXPECT_EQ(Item<game::ArmorDef>(c.cost)->CostAt(c.index), c.price)
            << c.cost << " at entry " << c.index;
    }
}

TEST_F(ItemDefTest, ActualCostDrawsEveryMultiplierButTheLast) {
    auto* item = Item<game::ArmorDef>(100);
    // The fixed seed makes the run repeatable, and 2000 draws are plenty to turn up ten values.
    // The last multiplier, 2.0, would show as 200, which the expected set lacks.
    engine::Random::InitState(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(item->ActualCost());
    EXPECT_EQ(seen, (std::set<int>{100, 110, 120, 130, 140, 150, 160, 170, 180, 190}));
    EXPECT_FALSE(Item<game::ArmorDef>(0)->StoreItem());
    EXPECT_TRUE(item->StoreItem());
}

TEST_F(ItemDefTest, EqualityNeedsTheSameKindPriceAndBombCount) {
    auto* armor = Item<game::ArmorDef>(15);
    EXPECT_TRUE(armor->Equals(*Item<game::ArmorDef>(15)));
    EXPECT_FALSE(armor->Equals(*Item<game::ArmorDef>(20)));
    EXPECT_FALSE(armor->Equals(*Item<game::HardBootsDef>(15)));
    // Both bombs keep the default count. It is 1, since setting the other one back to 1 below
    // makes them equal again.
    auto* one = Item<game::BombDef>(10);
    auto* three = Item<game::BombDef>(10);
    three->Count = 3;
    EXPECT_FALSE(one->Equals(*three));
    three->Count = 1;
    EXPECT_TRUE(one->Equals(*three));
}

TEST_F(ItemDefTest, RedundantWhenActiveOrAlreadyOffered) {
    game::Digger* digger = NewDigger(true);
    auto* armor = Item<game::ArmorDef>(15);
    auto* boots = Item<game::HardBootsDef>(20);
    EXPECT_FALSE(armor->Redundant(digger, {boots}));
    // The armor in the list is another object of the same kind and cost, so the match cannot rest
    // on the address.
    EXPECT_TRUE(armor->Redundant(digger, {boots, Item<game::ArmorDef>(15)}));
    armor->Activate(digger);
    EXPECT_TRUE(armor->IsActive(digger));
    // With an empty list, being active is the one reason left.
    EXPECT_TRUE(armor->Redundant(digger, {}));
    // The fortune wheel never counts as in effect.
    auto* fortune = Item<game::FortuneDef>(40);
    EXPECT_FALSE(fortune->IsActive(digger));
    EXPECT_FALSE(fortune->Redundant(digger, {}));
}

TEST_F(ItemDefTest, EachItemSetsItsFlagOnTheCharacter) {
    game::Digger* digger = NewDigger(true);
    Item<game::FireWeaponDef>(25)->Activate(digger);
    EXPECT_EQ(digger->HitDistance, 1);
    auto* magnet = Item<game::CoinMagnetDef>(20);
    EXPECT_FALSE(magnet->IsActive(digger));
    magnet->Activate(digger);
    // Kept to compare after the second activation, which must leave the first magnet in place.
    game::CoinMagnet* first = digger->CoinMagnet.Get();
    magnet->Activate(digger);
    EXPECT_TRUE(magnet->IsActive(digger));
    EXPECT_EQ(digger->CoinMagnet.Get(), first) << "one magnet at most";
    auto* bombs = Item<game::BombDef>(25);
    bombs->Count = 3;
    bombs->Activate(digger);
    EXPECT_EQ(digger->Bombs, 3);
}

TEST_F(ItemDefTest, AParachuteNeedsAWalker) {
    auto* parachute = Item<game::ParachuteDef>(15);
    game::Digger* walking = NewDigger(true);
    parachute->Activate(walking);
    // The parachute's effect is held by the walker, not by the character itself.
    EXPECT_TRUE(walking->Walker->AirControl);
    EXPECT_TRUE(parachute->IsActive(walking));
    game::Digger* standing = NewDigger(false);
    // Without a walker the call must simply have no effect. IsActive then answers false, as it
    // does for a null character.
    parachute->Activate(standing);
    EXPECT_FALSE(parachute->IsActive(standing));
    EXPECT_FALSE(parachute->IsActive(nullptr));
}

}  // namespace
