// The daily gift on the character's grid world: the choice of the day, the schedule, the block at
// its cell and the redeem.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Random.h"
#include "objects/BombDef.h"
#include "objects/FortuneDef.h"
#include "objects/GiftCube.h"
#include "player/ArmorDef.h"
#include "player/ChickenDef.h"
#include "player/DiggerFixture.h"
#include "player/HardBootsDef.h"
#include "progression/GiftManager.h"
#include "progression/TutorialHost.h"

using engine::DateTime;
using engine::TimeSpan;
using engine::Vector3;
using game::Coord;
using game::GiftManager;

namespace {

// Time stands still unless a test assigns now, since the clock installed here reads that field on
// each call. The host hooks route choosing and redeeming back to the real manager and Gift, while
// counters and a name list record the run starts, reschedulings and pop-ups.
class GiftTest : public playertest::DiggerWorldTest {
protected:
    GiftTest() {
        DateTime::SetClock([this] { return now; });
        // A zero offset makes local time equal UTC, so the day a gift belongs to does not depend
        // on the machine's time zone.
        DateTime::SetUtcOffset(TimeSpan::FromHours(0));
        manager = Make("GiftManager")->AddComponent<GiftManager>();
        tutorial = Make("Tutorial")->AddComponent<game::TutorialHost>();
        tutorial->StartRun = [this] { ++runsStarted; };
        tutorial->RescheduleNotifications = [this] { ++reschedules; };
        legend['E'] = playertest::Kind<game::Enemy>("Enemy", true, false);
        AddItem<game::ArmorDef>("Armor", 10);
        AddItem<game::HardBootsDef>("HardBoots", 10);
        AddItem<game::ChickenDef>("Chicken", 10);
        AddItem<game::FortuneDef>("Fortune", 0);
        AddItem<game::BombDef>("BombX1", 10);
        AddItem<game::BombDef>("BombX3", 10);
        ServeItems();
        host->ShowItemGet = [this](const std::string& name) { popUps.push_back(name); };
        // The block's gift and the tests' expected names both come from Choose, so a block can be
        // compared with the manager's answer for the same moment.
        host->ChooseGift = [this](const DateTime& at) { return manager->Choose(at).Name; };
        host->RedeemGift = [](const std::string& name) { game::Gift{game::GiftType::Item, name}.Redeem(); };
    }
    // The clock's lambda holds this fixture's address, so it has to be taken out before the
    // fixture is gone.
    ~GiftTest() override { DateTime::ResetClock(); }

    game::SaveGame& Save() { return game::SaveGame::Instance(); }
    // The first section, wide and deep enough for the gift cell (5, 3), with the world ready.
    game::TileMap* StartArea(const std::vector<std::string>& rows) {
        game::TileMap* s = Build(rows);
        world->Ready = true;
        world->Templates.push_back(game::ObjectKinds::Find("GiftCube"));
        // The field is read at the time of each call, so a test can set runStarted midway and have
        // the next Place see it.
        worldHost->RunStarted = [this] { return runStarted; };
        return s;
    }
    // Days count from 1: day 1 adds nothing and is 1 January 2027, day 60 is 1 March, and day 366
    // is already 1 January 2028.
    std::string GiftOn(int dayOfYear) const {
        return manager->Choose(DateTime(2027, 1, 1).AddDays(dayOfYear - 1)).Name;
    }

    DateTime now{2027, 3, 1, 12, 0, 0};
    GiftManager* manager = nullptr;
    game::TutorialHost* tutorial = nullptr;
    std::vector<std::string> popUps;
    int runsStarted = 0;
    int reschedules = 0;
    bool runStarted = false;
};

TEST_F(GiftTest, TheSameUserAndDayGiveTheSameGiftAndLeaveTheGlobalGeneratorAsItWas) {
    Save().SetString("userId", "abc");
    EXPECT_EQ(GiftManager::Hash(u"abc"), 1099313834) << "stable across launches and platforms";

    // A known seed and a snapshot of the state: if Choose drew from the global generator without
    // putting it back, the later comparisons with this snapshot would differ.
    engine::Random::InitState(77);
    const engine::RandomState before = engine::Random::GetState();
    const std::string first = GiftOn(60);
    EXPECT_EQ(engine::Random::GetState(), before);
    EXPECT_EQ(GiftOn(60), first);
    // The user id has to reach storage before the instance is dropped, because the instance made
    // afterwards must find the same id to arrive at the same gift.
    Save().Save();
    game::SaveGame::ResetInstance();
    EXPECT_EQ(GiftOn(60), first) << "after a new launch";

    // Over a year: never the single bomb or the wheel, and both pools are drawn from.
    std::map<std::string, int> given;
    for (int day = 1; day <= 366; ++day)
        ++given[GiftOn(day)];
    // Looked up with count, because indexing would add an entry for an absent gift and raise the
    // size checked below.
    EXPECT_EQ(given.count("BombX1"), 0u);
    EXPECT_EQ(given.count("Fortune"), 0u);
    EXPECT_GT(given["Chicken"], 0);
    EXPECT_GE(given.size(), 4u) << "the chicken and the three other items";
    EXPECT_EQ(engine::Random::GetState(), before);
}

// Without purchases, or with two items owned, a draw up to and including 0.15 gives the chicken.
// With purchases and three owned the band moves to above 0.15 and up to 0.3, and a draw at or
// below 0.15 gives no chicken and logs a warning.
TEST_F(GiftTest, TheDrawPicksTheChickenByTheThresholdsOfEachBranch) {
    struct Case {
        float r;
        bool purchases;
        int owned;
        bool chicken;
        bool warned;
    };
    // These are the next floats above 0.15f and 0.3f, so each pair of cases shows that the
    // threshold itself still belongs to the lower side.
    const float above15 = 0.15000002f, above30 = 0.30000004f;
    for (const Case& c : {Case{0.15f, false, 5, true, false}, Case{above15, false, 5, false, false},
                          Case{0.15f, true, 2, true, false}, Case{above15, true, 2, false, false},
                          Case{0.0f, true, 3, false, true}, Case{0.15f, true, 3, false, true},
                          Case{above15, true, 3, true, false}, Case{0.3f, true, 3, true, false},
                          Case{above30, true, 3, false, false}, Case{1.0f, true, 3, false, false}}) {
        log.Clear();
        EXPECT_EQ(manager->GivesChicken(c.r, c.purchases, c.owned), c.chicken)
            << c.r << " purchases " << c.purchases << " owned " << c.owned;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warned ? 1 : 0) << c.r;
    }

    // Without any item of the chosen kind the gift falls back to the chicken.
    items.clear();
    // The chicken's own item was cleared with the rest, so this name is a fixed default that needs
    // no entry in the list.
    EXPECT_EQ(GiftOn(10), "Chicken");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "No gift available to give, this should not happen, using Chicken as default"));
}

TEST_F(GiftTest, ABlockWithTheDaysGiftIsKeptAndOneWithAnotherIsReplaced) {
    game::TileMap* s = StartArea({"#.......#", "#.......#", "#.......#", "#.......#", "#ooooooo#"});
    // The coordinates below name section 0 outright, so the section just built must have that
    // index.
    ASSERT_EQ(s->Index, 0);
    const Coord cell{0, 5, 3};
    manager->Place();
    auto* placed = At<game::GiftCube>(cell);
    ASSERT_NE(placed, nullptr);
    Frames(1);
    EXPECT_EQ(placed->Gift, manager->Choose(now).Name);
    EXPECT_TRUE(Save().PlaceGift());

    manager->Place();
    EXPECT_EQ(At(cell), placed) << "the right gift stays";

    placed->Gift = "Yesterday's";
    // A Ref turns false once its object is destroyed, which a raw pointer could not show. It is
    // taken before Place, while the old block still exists.
    engine::Ref<engine::Object> old = &placed->Owner();
    manager->Place();
    auto* fresh = At<game::GiftCube>(cell);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, placed) << "a new block in the cell at once";
    Frames(1);
    EXPECT_FALSE(old) << "the old block is gone";
    EXPECT_EQ(At(cell), fresh);

    // During a run nothing changes in the grid, but the gift still waits to be placed.
    runStarted = true;
    fresh->Gift = "Yesterday's";
    // Cleared by hand, so that the true flag expected below can only come from the Place call that
    // follows.
    Save().SetPlaceGift(false);
    const int before = reschedules;
    manager->Place();
    EXPECT_EQ(At(cell), fresh);
    EXPECT_TRUE(Save().PlaceGift());
    EXPECT_EQ(reschedules, before + 1);
}

TEST_F(GiftTest, ACellHeldByAnythingElseIsLeftAlone) {
    StartArea({"#.......#", "#.......#", "#.......#", "#....o..#", "#ooooooo#"});
    // The digit column 5 of row 3 holds an earth block here, exactly where the gift would go.
    // Place must neither remove it nor forget that a gift is waiting.
    game::WorldObject* earth = At({0, 5, 3});
    manager->Place();
    EXPECT_EQ(At({0, 5, 3}), earth);
    EXPECT_TRUE(Save().PlaceGift());
}

TEST_F(GiftTest, OnlyTheCharactersBlowOpensTheGiftWhichStartsTheRunOnce) {
    // The enemy stands at column 4, directly left of the gift cell at column 5, and the character
    // starts at column 1 of the same row.
    game::TileMap* s = StartArea({"#.......#", "#.......#", "#.......#", "#...E...#", "#ooooooo#"});
    game::Digger* d = Spawn({s->Index, 1, 3});
    manager->forceCharacter = true;
    manager->Place();
    auto* gift = At<game::GiftCube>({0, 5, 3});
    ASSERT_NE(gift, nullptr);
    Frames(1);
    // Overwrites the day's choice with an item whose effect shows on the character, so the test
    // does not depend on what the draw gave.
    gift->Gift = "Armor";

    gift->OnHit(Vector3::Left(), At({0, 4, 3}), nullptr);
    EXPECT_FALSE(gift->Broken()) << "an enemy's blow does nothing";
    // ShouldHit accepts the enemy although its blow leaves the gift whole: being worth hitting and
    // being opened are decided separately. The floor block under the enemy is refused.
    EXPECT_TRUE(game::GiftCube::ShouldHit(At({0, 4, 3})));
    EXPECT_FALSE(game::GiftCube::ShouldHit(At({0, 4, 4})));

    gift->OnHit(Vector3::Right(), d, nullptr);
    // The second blow lands on a gift already broken. One run started and one pop-up below prove
    // that it redeems nothing more.
    gift->OnHit(Vector3::Right(), d, nullptr);
    EXPECT_TRUE(gift->Broken());
    EXPECT_TRUE(d->Armor);
    EXPECT_EQ(runsStarted, 1);
    EXPECT_EQ(popUps, std::vector<std::string>{"Armor"});
    EXPECT_FALSE(Save().PlaceGift());
    EXPECT_FALSE(manager->forceCharacter);

    // A gift of an item that no longer exists gives nothing, but the run still starts.
    game::Gift{game::GiftType::Item, "Gone"}.Redeem();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Item Gone is not defined"));
    EXPECT_EQ(runsStarted, 2);
}

TEST_F(GiftTest, ADueGiftSchedulesTheNextAndIsPlacedUntilItIsTaken) {
    StartArea({"#.......#", "#.......#", "#.......#", "#.......#", "#ooooooo#"});
    EXPECT_TRUE(GiftManager::NeverScheduled());
    manager->Refresh();
    EXPECT_EQ(At({0, 5, 3}), nullptr) << "nothing is due before the first schedule";

    GiftManager::Schedule(TimeSpan::FromMinutes(10));
    EXPECT_FALSE(GiftManager::NeverScheduled());
    // One minute past the scheduled 12:10, so the gift is due when the app regains focus.
    now = now.AddMinutes(11);
    manager->OnAppFocus(true);
    EXPECT_NE(At<game::GiftCube>({0, 5, 3}), nullptr);
    // The next gift counts from the moment the due one was noticed, 12:11, and not from the 12:10
    // it was scheduled for, so it falls at 12:11 the next day.
    EXPECT_EQ(Save().NextGiftTime(), now + TimeSpan::FromHours(24));
    EXPECT_TRUE(Save().PlaceGift());
}

}  // namespace
