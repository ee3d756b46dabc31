/*
 * Checks how store blocks are stocked, priced, paid for and shown on a card. The fixture serves a
 * fixed list of item definitions and replaces the host's callbacks, so the card on display and the
 * pop-ups land in plain members. Most tests build a section, spawn a character, let ChooseItems
 * fill the blocks or Choose set one by hand, and then read item, price and displays. Prices and
 * shuffles are random, so tests repeat rounds, search for a suitable seed or set the seeds
 * themselves.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/TextRenderer.h"
#include "objects/FortuneDef.h"
#include "objects/StoreCube.h"
#include "player/ArmorDef.h"
#include "player/DiggerFixture.h"
#include "player/HardBootsDef.h"
#include "player/HeavyBootsDef.h"
#include "player/ParachuteDef.h"

using engine::Vector3;
using game::Coord;

namespace {

class StoreCubeTest : public playertest::DiggerWorldTest {
protected:
    // The order of the AddItem calls matters: a test takes items[0] as the armour, and another
    // removes the wheel with items.pop_back().
    StoreCubeTest() {
        legend['m'] = game::ObjectKinds::Find("StoreCube");
        ServeItems();
        host->ShowStoreCard = [this](game::WorldObject* store) { card = store; };
        // A hide request from a block whose card is not on display is ignored, so one block cannot
        // clear another's card.
        host->HideStoreCard = [this](game::WorldObject* store) {
            if (card == store) card = nullptr;
        };
        host->ShowItemGet = [this](const std::string& name) { popUps.push_back(name); };
        host->CanShowAd = [] { return true; };
        worldHost->GuiReady = [] { return true; };
        AddItem<game::ArmorDef>("Armor", 15);
        AddItem<game::HardBootsDef>("HardBoots", 20);
        AddItem<game::HeavyBootsDef>("HeavyBoots", 20);
        AddItem<game::ParachuteDef>("Parachute", 15);
        AddItem<game::FortuneDef>("Fortune", 0);
    }

    // Inactive blocks are included, and the plain pointers are valid only while the section lives.
    std::vector<game::StoreCube*> Stores(game::TileMap* s) const {
        return s->Owner().GetComponentsInChildren<game::StoreCube>(true);
    }
    // Puts the item on sale at exactly its base price (the first multiplier).
    static void OfferAtBasePrice(game::StoreCube& store, game::ItemDef* item) {
        // Tries seeds from 0 upward until the first draw of Range(0, 10) is 0, the draw that
        // selects the first multiplier. This relies on Choose making that draw before any other.
        int seed = 0;
        for (;; ++seed) {
            engine::Random::InitState(seed);
            if (engine::Random::Range(0, 10) == 0) break;
        }
        // The search consumed the draw, so the same seed is set again for Choose to receive it.
        engine::Random::InitState(seed);
        store.Choose(item);
        ASSERT_EQ(store.Price(), item->Cost);
    }

    game::WorldObject* card = nullptr;
    std::vector<std::string> popUps;
};

TEST_F(StoreCubeTest, ShallowBlocksAreStockedWhateverThePriceNeverTwiceWithOneItemNorWithOneInEffect) {
    game::TileMap* s = Build({"#mmm#", "#...#", "#ooo#"});
    game::Digger* d = Spawn({s->Index, 1, 1});
    d->Armor = true;
    // AffordableAt(0) is -500, below every cost, yet the blocks must still be filled.
    game::SaveGame::Instance().SetScoreMeters(0);  // nothing is cheap enough at the top
    // One lucky draw could hide a repeated or forbidden item, so the choice is made 40 times over
    // the same blocks.
    for (int round = 0; round < 40; ++round) {
        game::StoreCube::ChooseItems(Stores(s));
        std::set<std::string> offered;
        for (game::StoreCube* store : Stores(s)) {
            ASSERT_NE(store->Item(), nullptr) << "round " << round;
            offered.insert(store->Item()->Owner().Name());
            // The multiplier may raise the base cost but must not lower it.
            EXPECT_GE(store->Price(), store->Item()->Cost);
            EXPECT_EQ(store->Cost->Text(), std::to_string(store->Price()));
            EXPECT_TRUE(store->CostContainer->ActiveSelf());
            EXPECT_FALSE(store->AdContainer->ActiveSelf());
            // Each round chooses again for the same block, so icons from earlier rounds would pile
            // up here if they were not removed.
            EXPECT_EQ(store->IconParent->Children().size(), 1u) << "one icon, the last item's";
        }
        // A set drops repeats, so three names mean three different items.
        EXPECT_EQ(offered.size(), 3u) << "round " << round;
        EXPECT_EQ(offered.count("Armor"), 0u) << "the character wears armour already";
        EXPECT_EQ(offered.count("Fortune"), 0u) << "the wheel is never sold";
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(StoreCubeTest, TooFewItemsLeaveTheSectionEmptyAndAnAdvertisementAllowanceOffersTheWheel) {
    game::TileMap* s = Build({"#mmm#", "#...#", "#ooo#"});
    game::Digger* d = Spawn({s->Index, 1, 1});
    game::SaveGame::Instance().SetScoreMeters(1000);
    d->Armor = true;
    // Armour and hard boots drop out, which leaves heavy boots and the parachute. With three
    // blocks to fill the whole section stays empty instead of being filled in part.
    d->HardBoots = true;  // two of the four items for sale are in effect: two left for three blocks
    game::StoreCube::ChooseItems(Stores(s));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ChooseItems: not enough chosenItems"));
    for (game::StoreCube* store : Stores(s))
        EXPECT_EQ(store->Item(), nullptr);
    {
        game::StoreCube* store = Stores(s).front();
        // Coins are given so that lack of money is not what keeps the block whole.
        d->Coins = 100;
        store->OnHit(Vector3::Down(), d, nullptr);
        EXPECT_FALSE(store->Broken()) << "an empty block ignores blows";
    }

    // With both effects off, four items are eligible again, so the wheel appears because of the
    // allowance and not for want of items.
    d->Armor = d->HardBoots = false;
    worldHost->CanShowAdCube = true;
    game::StoreCube::ChooseItems(Stores(s));
    for (game::StoreCube* store : Stores(s)) {
        ASSERT_NE(store->Item(), nullptr);
        EXPECT_EQ(store->Item()->Owner().Name(), "Fortune");
        EXPECT_TRUE(store->AdContainer->ActiveSelf());
        EXPECT_FALSE(store->CostContainer->ActiveSelf());
    }
    EXPECT_FALSE(worldHost->CanShowAdCube) << "one section uses the allowance";

    // Without the wheel among the items the blocks keep what they chose; the lookup says why.
    items.pop_back();
    // The previous stocking used up the allowance, so it has to be granted again to reach the
    // lookup of the wheel.
    worldHost->CanShowAdCube = true;
    log.Clear();
    game::StoreCube::ChooseItems(Stores(s));
    for (game::StoreCube* store : Stores(s))
        ASSERT_NE(store->Item(), nullptr);
    // The lookup fails once per block, hence three errors for three blocks; the log was cleared
    // just before to make the count exact.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Item Fortune is not defined"), 3);

    items.clear();
    game::StoreCube::ChooseItems(Stores(s));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ChooseItems: no items to choose from"));
}

TEST_F(StoreCubeTest, TheRunsCoinsPayTheFullPriceOrTheStallJoltsTowardTheBlow) {
    game::TileMap* s = Build({"#.m.#", "#...#", "#ooo#"});
    game::Digger* d = Spawn({s->Index, 2, 1});
    auto* store = At<game::StoreCube>({s->Index, 2, 0});
    game::ItemDef* armor = items[0];
    // The cost is changed before the offer is made, because the helper compares the price with the
    // cost at that moment.
    armor->Cost = 30;
    OfferAtBasePrice(*store, armor);
    const int saved = game::SaveGame::Instance().PlayerCoins();

    // Five short of the price of 30.
    d->Coins = 25;
    struct Blow {
        Vector3 direction;
        bool up, down;
    };
    // Up and down each have their own sequence; a blow from the side plays neither, but is refused
    // all the same.
    for (const Blow& blow : {Blow{Vector3::Up(), true, false}, Blow{Vector3::Down(), false, true},
                             Blow{Vector3::Left(), false, false}}) {
        // Both are stopped first, or a sequence still running from the previous blow would be
        // taken for this one's.
        store->NotEnoughUpSequence->Stop();
        store->NotEnoughDownSequence->Stop();
        EXPECT_FALSE(store->BreakableBy(d));
        store->OnHit(blow.direction, d, nullptr);
        EXPECT_EQ(store->NotEnoughUpSequence->IsPlaying(), blow.up);
        EXPECT_EQ(store->NotEnoughDownSequence->IsPlaying(), blow.down);
        EXPECT_FALSE(store->Broken());
    }
    EXPECT_EQ(d->Coins, 25);

    // Exactly the price must be enough, and it leaves 30 - 30 = 0 coins.
    d->Coins = 30;
    EXPECT_TRUE(store->BreakableBy(d));
    EXPECT_FALSE(store->BreakableBy(nullptr));
    // The card is put up by hand, so its disappearance shows that the sale itself asked the host
    // to hide it.
    card = store;
    store->OnHit(Vector3::Up(), d, nullptr);
    EXPECT_TRUE(store->Broken());
    EXPECT_EQ(d->Coins, 0);
    EXPECT_EQ(game::SaveGame::Instance().PlayerCoins(), saved) << "the saved balance is not touched";
    EXPECT_EQ(card, nullptr) << "the card went with the block";
    EXPECT_EQ(popUps, std::vector<std::string>{"Armor"});
    EXPECT_FALSE(d->Armor) << "the item takes effect a moment later";
    // The sale and its pop-up are immediate, but the armour is set within the next quarter second.
    Seconds(0.25f);
    EXPECT_TRUE(d->Armor);
}

TEST_F(StoreCubeTest, TheCardShowsWhileTheCharacterStandsOnOrUnderTheBlockAcrossSections) {
    // The first block sits in the last row of its section, the second in the first row of the next.
    game::TileMap* upper = Build({"#...#", "#...#", "#..m#"});
    game::TileMap* lower = Build({"#m..#", "#...#", "#ooo#"});
    auto* last = At<game::StoreCube>({upper->Index, 3, 2});
    auto* first = At<game::StoreCube>({lower->Index, 1, 0});
    game::Digger* d = Spawn({lower->Index, 3, 1});
    // With the walker off the character stays where the test puts it, in mid-air too.
    d->Walker->SetEnabled(false);
    struct Case {
        Coord at;
        game::StoreCube* shown;
    };
    // Row 2 of the upper section touches row 0 of the lower one. At {lower, 3, 0} the character is
    // right under the upper block, and at {upper, 1, 2} right on top of the lower one. Standing
    // beside a block at {lower, 2, 0}, or two rows above it at {upper, 1, 1}, shows no card.
    for (const Case& c : {Case{{lower->Index, 3, 0}, last}, Case{{lower->Index, 2, 0}, nullptr},
                          Case{{upper->Index, 1, 2}, first}, Case{{upper->Index, 1, 1}, nullptr}}) {
        d->Coord = c.at;
        Frames(2);
        EXPECT_EQ(card, c.shown) << c.at.ToString();
    }
}

// The blocks' shuffle starts from the clock; a seeded run seeds it, and then the same seed stocks
// the sections alike, item for item and price for price.
TEST_F(StoreCubeTest, ASeededShuffleStocksTheBlocksAlikeEveryTime) {
    game::TileMap* s = Build({"#mmm#", "#...#", "#ooo#"});
    Spawn({s->Index, 1, 1});
    game::SaveGame::Instance().SetScoreMeters(1000);  // every item is affordable: four for three blocks
    // Two generators take part, the blocks' own shuffle and the engine's random numbers, and both
    // must be seeded for a repeatable result. Stocking three times in a row also checks that what
    // one round leaves behind is the same on a second run.
    auto stock = [&](int seed) {
        game::StoreCube::SeedShuffle(seed);
        engine::Random::InitState(seed);
        std::vector<std::string> offers;
        for (int section = 0; section < 3; ++section) {
            game::StoreCube::ChooseItems(Stores(s));
            for (const game::StoreCube* store : Stores(s))
                offers.push_back(store->Item()->Owner().Name() + " " + std::to_string(store->Price()));
        }
        return offers;
    };
    std::set<std::vector<std::string>> stocks;
    for (int seed : {1, 2, 3}) {
        const std::vector<std::string> first = stock(seed);
        EXPECT_EQ(stock(seed), first) << "seed " << seed;
        stocks.insert(first);
    }
    // Two seeds may happen to give equal stocks, so more than one distinct result among the three
    // is enough.
    EXPECT_GT(stocks.size(), 1u) << "the seed decides the stock";
}

// The allowance is 500 * (depth - 1), so depth 3 gives 500 * 2 = 1000. With INT_MIN the
// subtraction alone would overflow an int, and with INT_MAX the product would, so the value has to
// be widened before either step.
TEST(StorePriceTest, TheDepthAllowanceIsComputedWideForAnyStoredDepth) {
    EXPECT_EQ(game::StoreCube::AffordableAt(3), 1000);
    EXPECT_EQ(game::StoreCube::AffordableAt(0), -500);
    EXPECT_EQ(game::StoreCube::AffordableAt(INT_MIN), 500LL * (static_cast<long long>(INT_MIN) - 1));
    EXPECT_EQ(game::StoreCube::AffordableAt(INT_MAX), 500LL * (static_cast<long long>(INT_MAX) - 1));
}

}  // namespace
