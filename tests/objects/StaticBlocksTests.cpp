/*
 * Builds small sections from rows of characters and checks how cracked floors, bars blocks and
 * spikes react when something stands beside, steps on, hits or falls onto them. The fixture binds
 * extra letters to prefabs and appends each NotifyBreak call to creditedBreaks, so a test learns
 * from that list whether a break was credited to the character. Tests advance the loop with Frames
 * and Seconds, then read the blocks' state. Coordinates are {section index, x, y}, where y counts
 * down from the first row. An object that may be destroyed is watched through an engine::Ref,
 * which turns false once the object is gone.
 */
#include <gtest/gtest.h>

#include "engine/loop/Time.h"
#include "objects/BarsCube.h"
#include "player/DiggerFixture.h"

using engine::Vector3;
using game::Coord;

namespace {

// The rays are created in left, right order; the light test reads LightRays[0] as left and
// LightRays[1] as right.
engine::PrefabRef BarsPrefab() {
    return engine::MakePrefab("BarsCube", [](engine::Object* parent) {
        engine::Object* o = engine::Object::Create("BarsCube", parent);
        o->AddComponent<engine::BoxCollider2D>();
        auto* bars = o->AddComponent<game::BarsCube>();
        bars->Hermetic = true;
        bars->LightRays = {engine::Object::Create("RayLeft", o), engine::Object::Create("RayRight", o)};
        return o;
    });
}

// The flag is set on each built instance before the builder hands it back, so a section never
// receives a spike without it.
engine::PrefabRef SpikeOnlyOnUnbreakable() {
    return engine::MakePrefab("Spike", [](engine::Object* parent) {
        engine::Object* o = playertest::Kind<game::Spike>("Spike", true, false, true)->Build(parent);
        o->GetComponent<game::Spike>()->EnableOnlyOnUnbreakable = true;
        return o;
    });
}

class StaticBlocksTest : public playertest::DiggerWorldTest {
protected:
    StaticBlocksTest() {
        legend['B'] = BarsPrefab();
        legend['s'] = SpikeOnlyOnUnbreakable();
        legend['E'] = playertest::Kind<game::Enemy>("Enemy", true, false);
        // The list keeps plain addresses and owns nothing, so tests compare it while the blocks
        // still exist.
        worldHost->NotifyBreak = [this](game::WorldObject& wo, const Vector3&) {
            creditedBreaks.push_back(&wo);
        };
    }
    // The time scale is static state that outlives the fixture, so it goes back to 1 for the next
    // test.
    ~StaticBlocksTest() override { engine::Time::SetTimeScale(1); }
    game::WorldObject* Cell(game::TileMap* s, int x, int y) const { return At({s->Index, x, y}); }
    // Runs frames until fixed time is 0.05 s beyond the invulnerability period; the margin keeps a
    // comparison at the exact limit from deciding a test.
    void PastTheGrace() {
        while (engine::Time::FixedTime() < game::Digger::SaveInvulnerabilityTime + 0.05f)
            Frames(1);
    }

    std::vector<game::WorldObject*> creditedBreaks;
};

TEST_F(StaticBlocksTest, ACrackedFloorGivesWayHalfASecondAfterTheFirstStepAndGoesAQuarterLater) {
    game::TileMap* s = Build({"#.#", "#c#", "#.#", "#o#"});
    game::Digger* d = Spawn({s->Index, 1, 0});
    auto* floor = At<game::CrackedCube>({s->Index, 1, 1});
    // Taken while the floor exists, because the plain pointer must not be read once the object has
    // been removed.
    engine::Ref<engine::Object> floorObject = &floor->Owner();
    Frames(1);  // the character lands on it
    ASSERT_TRUE(floor->Breaking());
    EXPECT_TRUE(floor->CrackingAudio->IsPlaying());
    // The waits bracket both deadlines: about 0.45 s is short of the break at 0.5 s and 0.55 s is
    // past it; later 0.70 s is short of the removal at 0.75 s and 0.80 s is past it.
    Seconds(0.45f);
    EXPECT_FALSE(floor->Broken());
    EXPECT_EQ(d->Coord, Coord(s->Index, 1, 0));
    // A restarted sound would be back near zero, while one that has played since the first step is
    // beyond 0.4 s.
    EXPECT_GT(floor->CrackingAudio->Time(), 0.4f) << "stepping on it every step does not start it again";
    Seconds(0.1f);
    EXPECT_TRUE(floor->Broken());
    EXPECT_FALSE(floor->CrackingAudio->IsPlaying());
    EXPECT_EQ(creditedBreaks, (std::vector<game::WorldObject*>{floor})) << "the character broke it";
    Seconds(0.15f);
    EXPECT_TRUE(floorObject) << "still there 0.7 s after the step";
    Seconds(0.1f);
    EXPECT_FALSE(floorObject) << "removed 0.25 s after the break";
    EXPECT_EQ(d->Coord, Coord(s->Index, 1, 2)) << "the character fell through";
}

TEST_F(StaticBlocksTest, OnlyTheFirstStepperIsCreditedWithTheCrack) {
    game::TileMap* s = Build({"#..#", "#cc#", "#EE#"});
    game::Digger* d = Spawn({s->Index, 1, 0});
    d->Walker->SetEnabled(false);  // stepping is done by hand here
    auto* first = At<game::CrackedCube>({s->Index, 1, 1});
    auto* second = At<game::CrackedCube>({s->Index, 2, 1});
    game::WorldObject* stepper = Cell(s, 1, 2);
    // The two floors get the same steppers in opposite order: the character is first on one and
    // second on the other. Only the first floor may appear in creditedBreaks.
    first->OnSteppedOn(d);
    first->OnSteppedOn(stepper);
    second->OnSteppedOn(stepper);
    second->OnSteppedOn(d);
    // Long enough for the break at 0.5 s, short enough that neither floor has been removed at 0.75
    // s, so both pointers can still be read.
    Seconds(0.6f);
    EXPECT_TRUE(first->Broken());
    EXPECT_TRUE(second->Broken());
    EXPECT_EQ(creditedBreaks, (std::vector<game::WorldObject*>{first}));
}

TEST_F(StaticBlocksTest, TheCrackRunsOnGameTime) {
    struct Case {
        float timeScale;
        float realSeconds;
        bool broken;
    };
    // The product of scale and real time is what counts: 0.5 * 0.9 = 0.45 s leaves the floor
    // whole, 0.5 * 1.1 = 0.55 s breaks it, and a scale of 0 gives no progress however long the
    // wait.
    for (const Case& c : {Case{0.5f, 0.9f, false}, Case{0.5f, 1.1f, true}, Case{0, 2, false}}) {
        game::TileMap* s = Build({"#c#"});
        auto* floor = At<game::CrackedCube>({s->Index, 1, 0});
        engine::Time::SetTimeScale(c.timeScale);
        // A null stepper still starts the crack, so no character is needed here.
        floor->OnSteppedOn(nullptr);
        Seconds(c.realSeconds);
        engine::Time::SetTimeScale(1);
        EXPECT_EQ(floor->Broken(), c.broken) << c.timeScale << " " << c.realSeconds;
        // A full second at normal speed lets the crack end and the floor go, even in the case that
        // stood still, before the next section is built.
        Seconds(1);
    }
}

TEST_F(StaticBlocksTest, AHitBreaksACrackedFloorAtOnceButOnlyACrackingOneIsRemoved) {
    game::TileMap* s = Build({"#cc#"});
    auto* cracking = At<game::CrackedCube>({s->Index, 1, 0});
    auto* intact = At<game::CrackedCube>({s->Index, 2, 0});
    engine::Ref<engine::Object> crackingObject = &cracking->Owner();
    engine::Ref<engine::Object> intactObject = &intact->Owner();
    cracking->OnSteppedOn(nullptr);
    // Far short of the half second, so a break seen now can come only from the hit.
    Seconds(0.1f);
    cracking->OnHit(Vector3::Down(), nullptr, nullptr);
    intact->OnHit(Vector3::Down(), nullptr, nullptr);
    EXPECT_TRUE(cracking->Broken());
    EXPECT_TRUE(intact->Broken());
    EXPECT_FALSE(cracking->CrackingAudio->IsPlaying());
    Seconds(1);
    EXPECT_FALSE(crackingObject) << "the crack ran on and removed it";
    EXPECT_TRUE(intactObject) << "a block that was only hit stays as a broken object";
}

TEST_F(StaticBlocksTest, ABarsBlockLightsASideOnlyWithATileWithinEightCells) {
    struct Case {
        const char* row;
        bool left, right;
    };
    const Case cases[] = {
        {"B.......o.", false, true},   // exactly 8 cells away
        {"B........o", false, false},  // 9 cells away
        {"o.......B.", true, false},
        {"..B.......", false, false},
    };
    for (const Case& c : cases) {
        game::TileMap* s = Build({c.row});
        // The block's column is read from the row itself, so a new case needs nothing but its text
        // and the two expected sides.
        const int x = static_cast<int>(std::string(c.row).find('B'));
        auto* bars = At<game::BarsCube>({s->Index, x, 0});
        EXPECT_EQ(bars->LightRays[0]->ActiveSelf(), c.left) << c.row;
        EXPECT_EQ(bars->LightRays[1]->ActiveSelf(), c.right) << c.row;
    }
}

TEST_F(StaticBlocksTest, ASpikeKeptOnlyOnUnbreakableBlocksLeavesElsewhere) {
    game::TileMap* s = Build({"sss", ".oX"});
    for (int x = 0; x < 3; ++x) {
        // The three spikes stand above an empty cell, an ordinary tile and the X block; only the
        // last one may stay.
        const bool stays = x == 2;
        engine::Object* spikeObject = nullptr;
        // A spike that left is no longer found through its cell, so it is looked up by component,
        // inactive objects included, and matched by its column.
        for (auto* spikeAt : s->Owner().GetComponentsInChildren<game::Spike>(true)) {
            if (spikeAt->Coord.x == x) spikeObject = &spikeAt->Owner();
        }
        ASSERT_NE(spikeObject, nullptr);
        EXPECT_EQ(spikeObject->ActiveSelf(), stays) << x;
        EXPECT_EQ(Cell(s, x, 0) != nullptr, stays) << x;
    }
}

TEST_F(StaticBlocksTest, ASpikeStaysWhenItKillsTheCharacterAndBreaksUnderAnyoneElse) {
    struct Case {
        bool enemy;      // an enemy falls onto it, else the character
        bool hardBoots;  // the character's protection from below
        bool spikeBroken;
    };
    // Must come before the falls, since one case expects the character to die.
    PastTheGrace();
    for (const Case& c : {Case{false, false, false}, Case{false, true, true}, Case{true, false, true}}) {
        game::TileMap* s = Build({c.enemy ? "#e#" : "#.#", "#o#", "#^#", "#o#"});
        // The victim stands on a block directly above the spike. An enemy comes with the section,
        // while the character has to be spawned.
        game::WorldObject* victim = c.enemy ? Cell(s, 1, 0) : Spawn({s->Index, 1, 0});
        if (auto* d = dynamic_cast<game::Digger*>(victim)) d->HardBoots = c.hardBoots;
        auto* spikeBlock = At<game::Spike>({s->Index, 1, 2});
        Frames(2);
        // Drops credits from earlier cases and from setup, so the last check sees just this fall.
        creditedBreaks.clear();
        // Removing the block under the victim makes it fall one cell onto the spike.
        Cell(s, 1, 1)->Breakable->Break(Vector3::Zero(), nullptr);
        Seconds(0.5f);
        EXPECT_EQ(spikeBlock->Broken(), c.spikeBroken) << c.enemy << c.hardBoots;
        // In these three cases the boots alone decide survival: the character without them and the
        // enemy both break, the character with them does not.
        EXPECT_EQ(victim->Broken(), !c.hardBoots) << c.enemy << c.hardBoots;
        if (!c.spikeBroken) {
            EXPECT_EQ(Cell(s, 1, 2), spikeBlock) << "the spikeBlock keeps its cell";
            // The cast holds because the one case with an unbroken spike is the one where the bare
            // character falls.
            EXPECT_TRUE(static_cast<game::Digger*>(victim)->IsDead);
        }
        if (c.hardBoots) {
            EXPECT_EQ(creditedBreaks, (std::vector<game::WorldObject*>{spikeBlock}))
                << "broken by the character";
        }
    }
}

}  // namespace
