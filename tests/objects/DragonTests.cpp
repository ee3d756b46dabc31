/*
 * Plays out the dragon's hunt: it sleeps until a noise, perches on the wall at one end of the
 * character's row and sweeps the row with fire. A test builds the row, spawns the character, makes
 * the dragon, wakes it through the fixture's noise event and waits until it holds a perch before
 * checking the attack. The character's SavedCoord is the main lever, since the dragon spares a
 * character that is at or above that row. Scenarios that share a test remove their dragon and
 * character before the next begins.
 */
#include <gtest/gtest.h>

#include "content/DragonPrefab.h"
#include "engine/core/Event.h"
#include "objects/Dragon.h"
#include "player/DiggerFixture.h"

using engine::Vector3;
using game::Coord;

namespace {

class DragonTest : public playertest::DiggerWorldTest {
protected:
    DragonTest() {
        // Routes the host's noise subscription to the fixture's own event, so a test can make a
        // noise by invoking it. Removal has to work too, because later cases invoke the same event
        // after earlier dragons have been destroyed.
        host->ListenNoise = [this](std::function<void(const game::Noise&)> l) {
            return noises.Add(std::move(l));
        };
        host->StopListeningNoise = [this](engine::ListenerId id) { noises.Remove(id); };
        world->Ready = true;
        // Gives burning blocks an effect to create; the sweep test looks for it on the block that
        // was burnt.
        worldHost->ObjectOnFireParticles = engine::MakePrefab(
            "Fire", [](engine::Object* parent) { return engine::Object::Create("Fire", parent); });
    }

    // The dragon from the game's recipe, at the first section's anchor when there is one.
    game::Dragon* MakeDragon() {
        engine::Object* o = engine::Instantiate(game::DragonPrefab());
        return o->GetComponent<game::Dragon>();
    }
    // A section with the character standing on solid ground in row 1, three rows of wall below.
    game::TileMap* Row(const std::string& row) {
        // The length less two leaves room for the walls, so the ground is exactly as wide as the
        // row given.
        const std::string ground = "#" + std::string(row.size() - 2, 'o') + "#";
        return Build({"#" + std::string(row.size() - 2, '.') + "#", row, ground, ground, ground});
    }
    void Wake(game::Dragon* dragon) {
        // The dragon needs a frame to start listening; a noise made before that would be lost.
        Frames(1);
        noises.Invoke(game::Noise(Vector3::Zero()));
        Seconds(game::Dragon::WakeTime + 0.2f);
        // A fatal assertion in a helper ends only the helper, so the calling test carries on after
        // a failure here.
        ASSERT_TRUE(dragon->Awake());
    }
    // Frames until the dragon holds a perch; false after the given seconds.
    bool UntilPerched(game::Dragon* dragon, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            // Checked before each frame, so a perch already held returns at once and costs no
            // time. The check after the loop covers the last frame.
            if (dragon->HeldSpot()) return true;
            Frames(1);
        }
        return static_cast<bool>(dragon->HeldSpot());
    }
    std::vector<game::MissionType> NearMisses() const {
        std::vector<game::MissionType> out;
        for (game::MissionType t : missions) {
            if (t == game::MissionType::NearMissDragonFire) out.push_back(t);
        }
        return out;
    }

    engine::Event<const game::Noise&> noises;
};

TEST_F(DragonTest, SleepsAtTheAnchorUntilTheFirstNoiseAndWakesAtOnceWithoutOne) {
    game::TileMap* s = Row("#..P..#");
    Spawn({s->Index, 3, 1});
    engine::Object* anchor = Make("DragonSpawn", &s->Owner());
    anchor->SetPosition({4.5f, 2, 0});
    for (bool anchored : {true, false}) {
        // Set before the dragon is made, since the anchor decides both where it starts and whether
        // it sleeps.
        s->DragonTransformSpawn = anchored ? anchor : nullptr;
        game::Dragon* dragon = MakeDragon();
        // Twelve seconds without a noise: long enough for the dragon without an anchor to wake by
        // itself and land, while the other must not have stirred.
        Seconds(12);
        EXPECT_EQ(dragon->Awake(), !anchored) << anchored;
        EXPECT_EQ(static_cast<bool>(dragon->HeldSpot()), !anchored) << "only an awake dragon lands";
        if (anchored) {
            EXPECT_EQ(dragon->Position(), Vector3(4.5f, 2, 0)) << "it never left the anchor";
            noises.Invoke(game::Noise(Vector3(100, 100, 0)));
            EXPECT_TRUE(dragon->Awake()) << "any noise, wherever it is made";
        }
        engine::Destroy(&dragon->Owner());
        Frames(1);
    }
}

TEST_F(DragonTest, PerchesAlternateSidesRightFirstAndHermeticBlocksCloseASide) {
    struct Case {
        std::string row;
        std::vector<Vector3> fire;  // directions of the first two perches, in order
    };
    // The directions are those of the fire, which runs away from the perch: fire to the left comes
    // from the right wall. In the open row the sides take turns, and with one side closed the
    // other is used twice.
    const Case cases[] = {
        {"#..P..#", {Vector3::Left(), Vector3::Right()}},
        {"#.X.P.#", {Vector3::Left(), Vector3::Left()}},    // the left is walled off
        {"#.P.X.#", {Vector3::Right(), Vector3::Right()}},  // the right is walled off
        {"#o.P.o#", {}},                                    // both: never attacked
    };
    for (const Case& c : cases) {
        game::TileMap* s = Row(c.row);
        game::Digger* d = Spawn({s->Index, static_cast<int>(c.row.find('P')), 1});
        game::Dragon* dragon = MakeDragon();
        Wake(dragon);
        for (size_t i = 0; i < 2; ++i) {
            const bool perched = UntilPerched(dragon, 9);
            ASSERT_EQ(perched, i < c.fire.size()) << c.row;
            if (!perched) break;
            EXPECT_EQ(dragon->HeldSpot()->Direction, c.fire[i]) << c.row << " perch " << i;
            // The rows are seven cells wide, so the walls are columns 0 and 6.
            const int perch = c.fire[i].x < 0 ? 6 : 0;
            EXPECT_EQ(dragon->HeldSpot()->AttackTile->Coord, Coord(s->Index, perch, 1)) << c.row;
            // Keep the character clear of the fire so that it stays to be hunted again.
            d->SavedCoord = d->Coord;
            Seconds(game::Dragon::HoldTime + 0.2f);
            // A revival cell in the very first row lies above the character again, which makes it
            // fair game for the second perch.
            d->SavedCoord = Coord(0, 0, 0);
        }
        engine::Destroy(&dragon->Owner());
        engine::Destroy(&d->Owner());
        Frames(1);
    }
}

// While the ending's outro model stands in for the character, the dragon does not come down on it.
TEST_F(DragonTest, ACharacterSwitchedOffIsNotHunted) {
    game::TileMap* s = Row("#..P..#");
    game::Digger* d = Spawn({s->Index, 3, 1});
    game::Dragon* dragon = MakeDragon();
    d->Owner().SetActive(false);
    Wake(dragon);
    EXPECT_FALSE(UntilPerched(dragon, 3));
    d->Owner().SetActive(true);
    // One second is enough here, after three without a perch, so it was the switched-off character
    // and not a delay that held the dragon back.
    EXPECT_TRUE(UntilPerched(dragon, 1));
}

TEST_F(DragonTest, TheSweepBreaksAndLightsTheRowUpToTheFirstSolidBlockThatSurvives) {
    // Perched on the left wall (the right is closed), the fire crosses the character's row rightward.
    game::TileMap* s = Build({"#.........#", "#..P.o.X.o#", "#ooooooooo#", "#ooooooooo#", "#ooooooooo#"});
    game::Digger* d = Spawn({s->Index, 3, 1});
    // The pointers are taken before the fire, since a broken block can no longer be found through
    // its cell.
    auto* burnt = At({s->Index, 5, 1});
    auto* beyond = At({s->Index, 9, 1});
    auto* stone = At({s->Index, 7, 1});
    game::Dragon* dragon = MakeDragon();
    Wake(dragon);
    ASSERT_TRUE(UntilPerched(dragon, 2));
    EXPECT_EQ(dragon->HeldSpot()->Direction, Vector3::Right());
    Seconds(game::DragonFireTimes[0] - game::Dragon::LandingTime + 0.3f);
    EXPECT_TRUE(d->IsDead) << "the fire took the character";
    EXPECT_TRUE(burnt->Broken()) << "a breakable block in the way breaks and lets the fire through";
    EXPECT_FALSE(burnt->Breakable->FireEffect.empty()) << "and burns";
    EXPECT_FALSE(stone->Broken());
    EXPECT_FALSE(beyond->Broken()) << "the unbreakable block stopped the fire";
}

TEST_F(DragonTest, ACharacterAtOrAboveItsRevivalRowIsSpared) {
    struct Case {
        int savedRow;
        bool spared;
    };
    // The character stands in row 1. With the saved row at 1 it is level with it, at 2 it is above
    // it, and both spare it; at 0 it has gone below its revival row and is hunted.
    for (const Case c : {Case{1, true}, Case{2, true}, Case{0, false}}) {
        game::TileMap* s = Row("#..P..#");
        game::Digger* d = Spawn({s->Index, 3, 1});
        Frames(1);
        d->SavedCoord = Coord(s->Index, 3, c.savedRow);
        game::Dragon* dragon = MakeDragon();
        Wake(dragon);
        EXPECT_EQ(UntilPerched(dragon, 1), !c.spared) << c.savedRow;
        engine::Destroy(&dragon->Owner());
        engine::Destroy(&d->Owner());
        Frames(1);
    }

    // Revived while the dragon already holds the row: its fire is held back.
    game::TileMap* s = Build({"#.....#", "#..Po.#", "#ooooo#", "#ooooo#", "#ooooo#"});
    game::Digger* d = Spawn({s->Index, 3, 1});
    game::Dragon* dragon = MakeDragon();
    Wake(dragon);
    ASSERT_TRUE(UntilPerched(dragon, 1));
    // Set only once the perch is held, so the choice of target is already past and only a check at
    // the time of the fire can save the character.
    d->SavedCoord = d->Coord;
    Seconds(game::Dragon::HoldTime);
    EXPECT_FALSE(d->IsDead);
}

TEST_F(DragonTest, LeavingTheRowJustBeforeTheFireReachesTheCellIsANearMiss) {
    struct Case {
        float afterLeaving;
        bool dead;
        bool nearMiss;
    };
    // The cases place the limit between 0.2 and 0.6 seconds after leaving the row. The third
    // leaves just as late as the first, but a dead character earns nothing.
    for (const Case c : {Case{0.2f, false, true}, Case{0.6f, false, false}, Case{0.2f, true, false}}) {
        missions.clear();
        game::TileMap* s = Row("#..P..#");
        game::Digger* d = Spawn({s->Index, 3, 1});
        game::Dragon* dragon = MakeDragon();
        Wake(dragon);
        ASSERT_TRUE(UntilPerched(dragon, 1));
        Frames(2);
        const Coord stood = d->Coord;
        // With the walker off, the change of Coord stays as written, and the character counts as
        // one row down without falling there.
        d->Walker->SetEnabled(false);
        d->Coord.y += 1;  // gone down a row
        Seconds(c.afterLeaving);
        d->IsDead = c.dead;
        // Called directly instead of waiting for the flames. The neighbouring cell comes first, to
        // show that only the cell the character stood in counts and that asking about another does
        // not spoil the near miss.
        dragon->CheckNearMissDragonFire(stood + Coord(1, 0));
        EXPECT_TRUE(NearMisses().empty()) << "another cell of the row";
        dragon->CheckNearMissDragonFire(stood);
        EXPECT_EQ(NearMisses().size(), c.nearMiss ? 1u : 0u) << c.afterLeaving << " " << c.dead;
        engine::Destroy(&dragon->Owner());
        engine::Destroy(&d->Owner());
        Frames(1);
    }
}

}  // namespace
