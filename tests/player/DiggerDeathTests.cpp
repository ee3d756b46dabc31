// The character's protections, its revival at the death cell and the progress it saves, on a grid
// world without the game object (whose side of the death the integration tests cover).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DiggerFixture.h"
#include "engine/anim/Animator.h"
#include "engine/loop/Time.h"
#include "game/SaveGame.h"

using engine::Vector3;
using game::Coord;
using game::Digger;
using game::WorldObject;

namespace {

// A grid object that remembers the blows it took.
class Target : public WorldObject {
public:
    // Only records the blow and does not pass it on to the base class, so the target stays whole
    // and can be inspected.
    void OnHit(const Vector3& direction, WorldObject* hitter, WorldObject*) override {
        blows.push_back(direction);
        by = hitter;
    }
    std::vector<Vector3> blows;
    WorldObject* by = nullptr;
};

class DiggerDeathTest : public playertest::DiggerWorldTest {
protected:
    DiggerDeathTest() {
        // Deaths stop once the character is down, so a test can look at it and revive it.
        host->ContinueDeath = [this](Digger&, const Vector3&) { ++deaths; };
        // As the only floor template, it makes the cube put under a revived character predictable:
        // its id is "Cube-id".
        floor = world->FindTemplate("Cube");
        world->FloorTemplates = {floor};
        legend['F'] = floor;
        // A hazard can break and is not hermetic; the target below is the reverse. The legend is
        // searched before the shared letters.
        legend['h'] = playertest::Kind<WorldObject>("Hazard", true, false);
        legend['t'] = playertest::Kind<Target>("Target", false, true);
    }
    // Spawns a character that is ready to be hurt. Until fixed time has passed the grace that
    // follows a revival, that grace could swallow the test's first blow. In a test with several
    // cases the clock is usually past it already, and the loop ends at once.
    Digger* Ready(game::TileMap* s, int x, int y) {
        Digger* d = Spawn({s->Index, x, y});
        Frames(2);
        while (engine::Time::FixedTime() < Digger::SaveInvulnerabilityTime + 0.05f)
            Frames(1);
        return d;
    }
    // Column first, then row, with row 0 at the top of the section. An empty cell gives null.
    WorldObject* Cell(game::TileMap* s, int x, int y) const { return At({s->Index, x, y}); }

    engine::PrefabRef floor;
    // Counts the calls of ContinueDeath, so a second death of the same character would show.
    int deaths = 0;
};

// The rows that expect another protection to hold also wear armour. Armour still there afterwards
// proves that the other protection decided first and the armour was not spent. A blow is given as
// the direction it travels, so Up is a blow from below.
TEST_F(DiggerDeathTest, TheFirstProtectionThatCoversABlowDecides) {
    struct Case {
        const char* name;
        std::function<void(Digger&)> wear;
        Vector3 blow;
        bool dies;
        bool armourLeft;
    };
    auto armour = [](Digger& d) { d.Armor = true; };
    const std::vector<Case> cases{
        {"0.4 s after a revival",
         [&](Digger& d) {
             // Fixed time does not advance between this and the blow, so the age of the revival is
             // exactly 0.4 s, inside the half second of grace.
             armour(d);
             d.SavedTime = engine::Time::FixedTime() - 0.4f;
         },
         Vector3::Left(), false, true},
        {"0.6 s after a revival", [](Digger& d) { d.SavedTime = engine::Time::FixedTime() - 0.6f; },
         Vector3::Left(), true, false},
        {"invulnerable",
         [&](Digger& d) {
             armour(d);
             d.Invulnerability = true;
         },
         Vector3::Down(), false, true},
        {"hard boots, a blow from below",
         [&](Digger& d) {
             armour(d);
             d.HardBoots = true;
         },
         Vector3::Up(), false, true},
        {"hard boots, a blow from the side", [](Digger& d) { d.HardBoots = true; }, Vector3::Right(), true,
         false},
        {"hard boots, a blow from above", [](Digger& d) { d.HardBoots = true; }, Vector3::Down(), true,
         false},
        {"a shield on the back, a blow from behind",
         [&](Digger& d) {
             // The character faces left, so a blow travelling left reaches it from the right, on
             // its back.
             armour(d);
             d.BackShield->SetActive(true);
         },
         Vector3::Left(), false, true},
        {"a shield on the back, a blow from the front", [](Digger& d) { d.BackShield->SetActive(true); },
         Vector3::Right(), true, false},
        {"an idle shield", [](Digger& d) { d.BackShield->SetActive(false); }, Vector3::Left(), true, false},
        {"armour", armour, Vector3::Up(), false, false},
    };
    for (const Case& c : cases) {
        game::TileMap* s = Build({"#...t#", "#oooo#"});
        Digger* d = Ready(s, 2, 0);
        d->MoveLeft();  // faces left, into the empty cell
        // Time to finish the step into column 1, so that no movement is under way when the blow
        // comes.
        Seconds(0.6f);
        auto* hitter = dynamic_cast<Target*>(Cell(s, 4, 0));
        ASSERT_TRUE(hitter);
        // Set in every case, even without armour worn, so the check below can tell that only spent
        // armour clears the saved item.
        game::SaveGame::Instance().SetItemActive("Armor", true);
        c.wear(*d);
        d->OnHit(c.blow, hitter, nullptr);
        EXPECT_EQ(d->IsDead, c.dies) << c.name;
        EXPECT_EQ(d->Armor, c.armourLeft) << c.name;
        // True for the last case alone: the character lives and its armour is gone.
        const bool armourTookIt = !c.dies && !c.armourLeft;
        EXPECT_EQ(game::SaveGame::Instance().ItemActive("Armor"), !armourTookIt) << c.name;
        if (armourTookIt) {
            // The blow goes back reversed: one travelling up returns to the hitter travelling
            // down.
            EXPECT_EQ(hitter->blows, std::vector<Vector3>{-c.blow}) << c.name << ": struck back";
            EXPECT_EQ(hitter->by, d) << c.name;
        } else {
            EXPECT_TRUE(hitter->blows.empty()) << c.name;
        }
        engine::Destroy(&d->Owner());
        Frames(1);
    }
}

TEST_F(DiggerDeathTest, ArmourNeverStrikesBackAtItsWearer) {
    game::TileMap* s = Build({"#...#", "#ooo#"});
    Digger* d = Ready(s, 1, 0);
    d->Armor = true;
    // A block the character pushed strikes in the character's name.
    d->OnHit(Vector3::Down(), d, nullptr);
    EXPECT_FALSE(d->Armor);
    EXPECT_FALSE(d->IsDead);
    EXPECT_EQ(deaths, 0);
}

TEST_F(DiggerDeathTest, WhatTheCharacterIsStrikingCannotKillIt) {
    game::TileMap* s = Build({"#.o.#", "#ooo#"});
    Digger* d = Ready(s, 1, 0);
    WorldObject* block = Cell(s, 2, 0);
    // The block is in the way, so this begins a strike instead of a step. No frame runs before the
    // blow below, so the block is still the one being struck.
    d->MoveRight();  // the strike lands after its delay
    ASSERT_EQ(d->HittingWo(), block);
    d->OnHit(Vector3::Left(), block, nullptr);
    EXPECT_FALSE(d->IsDead);
    // The same blow from another block kills, so the exemption belongs to the struck object and
    // not to the act of striking.
    d->OnHit(Vector3::Left(), Cell(s, 1, 1), nullptr);
    EXPECT_TRUE(d->IsDead);
    d->OnHit(Vector3::Left(), Cell(s, 3, 1), nullptr);
    EXPECT_EQ(deaths, 1) << "a second fatal blow changes nothing";
}

TEST_F(DiggerDeathTest, ARevivalStandsAtTheDeathCellAndDisarmsTwentyOneRowsInEveryColumn) {
    // A narrower section above the one the character dies in: its columns sit two further left.
    std::vector<std::string> above(12, ".....");
    // The upper section has 12 rows, so its row 2 lies 10 above row 0 of the lower one, and the
    // death row lies 10 below that: 20 in all. Row 3 makes 19. With the death row and the one
    // below it, the reach is 19 + 1 + 1 = 21 rows.
    above[2] = "h...h";  // 20 rows above the death cell: out of reach
    above[3] = "h...h";  // 19 rows above
    game::TileMap* top = Build(above);
    std::vector<std::string> rows(14, "#.......#");
    rows[0] = "#h.....h#";
    rows[10] = "#h.....h#";  // the death row
    rows[11] = "#hhhFhhh#";  // one below
    // The floor under the death cell keeps the revival from placing a cube, so this row stays as
    // drawn.
    rows[12] = "#h.....h#";  // two below: out of reach
    rows[13] = "#FFFFFFF#";
    game::TileMap* s = Build(rows);
    Digger* d = Ready(s, 4, 10);
    d->OnHit(Vector3::Left(), Cell(s, 1, 10), nullptr);
    ASSERT_TRUE(d->IsDead);
    Seconds(0.5f);

    d->SaveMe();
    EXPECT_FALSE(d->IsDead);
    EXPECT_FALSE(d->Broken());
    EXPECT_EQ(d->Coord, Coord(s->Index, 4, 10));
    // The grid has to hold the character again, not only the character its coordinate.
    EXPECT_EQ(At(d->Coord), d);
    EXPECT_EQ(d->Owner().Position(), world->GetPositionFromCoord(d->Coord));
    EXPECT_EQ(game::SaveGame::Instance().SaveMeCount(), 1);
    EXPECT_TRUE(d->Animator->IsInState("idle"));

    // Draws one row as text: 'D' for a disarmed hazard, 'h' for one still armed, '.' for an empty
    // cell or anything else, walls and floors included.
    auto disarmed = [&](game::TileMap* section, int row) {
        std::string out;
        for (int x = 0; x < section->Columns; ++x) {
            const WorldObject* wo = Cell(section, x, row);
            out += !wo || wo->TemplateId != "Hazard-id" ? '.' : wo->Disarmed ? 'D' : 'h';
        }
        return out;
    };
    EXPECT_EQ(disarmed(top, 2), "h...h");
    // Columns 0 and 4 here stand over columns 2 and 6 below, as the widths differ by 4 and the
    // narrow section is centred. The reach follows the rows across both sections.
    EXPECT_EQ(disarmed(top, 3), "D...D");
    EXPECT_EQ(disarmed(s, 0), ".D.....D.");
    EXPECT_EQ(disarmed(s, 10), ".D.....D.");
    EXPECT_EQ(disarmed(s, 11), ".DDD.DDD.");
    EXPECT_EQ(disarmed(s, 12), ".h.....h.");

    d->OnHit(Vector3::Left(), Cell(s, 1, 10), nullptr);
    EXPECT_FALSE(d->IsDead) << "half a second of grace";
    Seconds(0.6f);
    // This hazard has been disarmed, but the blow is dealt directly, so only the grace could stop
    // it, and 0.6 s have used that up.
    d->OnHit(Vector3::Left(), Cell(s, 1, 10), nullptr);
    EXPECT_TRUE(d->IsDead);
}

// A cube is made only when neither of the two cells below holds a floor. The floor in the last row
// of each layout lies three below and does not count.
TEST_F(DiggerDeathTest, ARevivalOverAnEmptyShaftPutsACubeUnderTheCharacter) {
    struct Case {
        const char* name;
        const char* below;
        const char* twoBelow;
        bool cube;
    };
    for (const Case& c :
         {Case{"an empty shaft", "#...#", "#...#", true}, Case{"a hazard below", "#.h.#", "#...#", true},
          Case{"a floor below", "#.F.#", "#...#", false},
          Case{"a floor two below", "#...#", "#.F.#", false}}) {
        game::TileMap* s = Build({"#...#", c.below, c.twoBelow, "#FFF#"});
        // Null where the cell starts empty; otherwise the object that must break or stay.
        WorldObject* before = Cell(s, 2, 1);
        Digger* d = Ready(s, 1, 0);
        // No death happens here: SaveMe takes its cell from SavedCoord, one column to the right of
        // where the character was spawned.
        d->SavedCoord = {s->Index, 2, 0};
        d->SaveMe();
        const WorldObject* under = Cell(s, 2, 1);
        if (c.cube) {
            ASSERT_TRUE(under) << c.name;
            EXPECT_EQ(under->TemplateId, "Cube-id") << c.name;
            if (before) {
                EXPECT_TRUE(before->Broken()) << c.name << ": what stood there broke";
            }
        } else {
            // With a floor one below, that same floor is still there; with a floor two below, the
            // cell is still empty.
            EXPECT_EQ(under, before) << c.name;
        }
        engine::Destroy(&d->Owner());
        Frames(1);
    }
}

TEST_F(DiggerDeathTest, NoCubeIsMadeInALoadingSection) {
    game::TileMap* s = Build({"#...#"});
    game::TileMap* loading = Build({"#...#", "#FFF#"});
    loading->IsLoadingSection = true;
    Digger* d = Ready(s, 1, 0);
    d->SavedCoord = {s->Index, 2, 0};
    d->SaveMe();
    EXPECT_EQ(Cell(loading, 2, 0), nullptr);
}

TEST_F(DiggerDeathTest, ProgressGoesIntoTheSavedGameWithTheCurrentMissionSet) {
    game::TileMap* s = Build({"#..#", "#oo#"});
    Digger* d = Ready(s, 1, 0);
    game::SaveGame& save = game::SaveGame::Instance();
    // A value the later formula does not produce, so an unwanted write would show.
    save.SetMission1Progress(9);
    d->Bombs = 2;
    host->MissionProgress = [](int) { return std::nullopt; };
    d->SaveProgress();
    // The bombs are saved whether or not there is a mission set.
    EXPECT_EQ(save.DiggerBombs(), 2);
    EXPECT_EQ(save.Mission1Progress(), 9) << "no set, nothing to keep";

    // The missions are asked for as 0, 1 and 2 and saved as 1, 2 and 3: 3 + 2 * 0 = 3, then 5,
    // then 7. Three different values would expose a swapped pair.
    host->MissionProgress = [](int mission) { return std::optional<int>(3 + 2 * mission); };
    d->SaveProgress();
    EXPECT_EQ(save.Mission1Progress(), 3);
    EXPECT_EQ(save.Mission2Progress(), 5);
    EXPECT_EQ(save.Mission3Progress(), 7);
}

}  // namespace
