/*
 * Plays small grid scenes to check how an enemy takes blows, strikes a neighbour, falls, is landed
 * on and credits its killer. A scene is a list of text rows, one letter to a cell; Build turns it
 * into a section of the stack, where objects are looked up by section index, column and row, with
 * row 0 on top. The fixture records two host callbacks, so a test can cause an event, let time
 * pass with Seconds, then compare enemy, grid and records. Tests that loop over cases share one
 * fixture, so recorded lists must be cleared between passes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "objects/Enemy.h"
#include "objects/Fireball.h"
#include "objects/Spike.h"
#include "player/DiggerFixture.h"
#include "world/Coin.h"

using engine::Vector3;
using game::Coord;
using game::Enemy;
using game::MissionType;

namespace {

class EnemyTest : public playertest::DiggerWorldTest {
protected:
    EnemyTest() {
        // Both callbacks keep only the enemy's address, so a test can count calls and tell which
        // enemy each was about. They capture this and belong to the fixture's host.
        host->KilledEnemy = [this](game::WorldObject& e) { killed.push_back(&e); };
        host->EnemyDied = [this](game::WorldObject& e, game::WorldObject*) { died.push_back(&e); };
    }
    Enemy* EnemyAt(game::TileMap* s, int x, int y) const { return At<Enemy>({s->Index, x, y}); }
    // A camera over the top of the stack, or far above it.
    void Camera(bool overTheStack) {
        engine::Object* o = Make("GameCamera");
        auto* camera = o->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(8);
        // The two placements differ in height alone, -4 or 500, and the on-screen cases of the
        // credit test rest on that difference.
        o->SetPosition({0, overTheStack ? -4.0f : 500.0f, -10});
        worldHost->GameCamera = testsupport::Answer(camera);
    }

    std::vector<game::WorldObject*> killed;
    std::vector<game::WorldObject*> died;
};

TEST_F(EnemyTest, ATougherEnemySlidesBackFromEachBlowButTheLastAndABlowDuringASlideStillCounts) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        float pause;  // between the first two blows
        // Column after two blows, starting from 2. With room, each blow moves it one cell: 2, 3,
        // 4. Stone in column 3 keeps it at 2. A second blow 0.1 s after the first is counted but
        // adds no second cell, so it ends at 3.
        int xAfterTwo;
    };
    const Case cases[] = {
        {"room behind", {"#.e...#", "#ooooo#"}, 1.0f, 4},
        {"stone behind", {"#.eX..#", "#ooooo#"}, 1.0f, 2},
        {"a second blow mid-slide", {"#.e...#", "#ooooo#"}, 0.1f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::TileMap* s = Build(c.rows);
        Enemy* e = EnemyAt(s, 2, 0);
        // Three blows are needed, so the first two must leave it whole and the third must break
        // it.
        e->HitResistance = 3;
        Seconds(0.1f);
        e->OnHit(Vector3::Right(), nullptr, nullptr);
        EXPECT_TRUE(e->FallingBack());
        Seconds(c.pause);
        e->OnHit(Vector3::Right(), nullptr, nullptr);
        // The slide has to end before the position is compared with the cell's centre.
        Seconds(1);
        EXPECT_FALSE(e->Broken());
        EXPECT_EQ(e->HitCount(), 2);
        EXPECT_EQ(e->Coord, Coord(s->Index, c.xAfterTwo, 0));
        // The enemy's own coordinate and the grid's entry must agree after a slide, or later
        // lookups would miss it.
        EXPECT_EQ(At(e->Coord), e);
        EXPECT_NEAR(e->Owner().Position().x, world->GetPositionFromCoord(e->Coord).x, 1e-4f);
        e->OnHit(Vector3::Right(), nullptr, nullptr);
        EXPECT_TRUE(e->Broken());
        EXPECT_TRUE(died.size() == 1 && died.back() == e);
        // The list outlives the pass; without this the next case would find two deaths and fail
        // the size check.
        died.clear();
    }
}

TEST_F(EnemyTest, AStrikeLandsOnlyIfNeitherSideMovedAndTheTargetIsStillWhole) {
    struct Case {
        const char* name;
        int what;  // 0 nothing happens, 1 the pickup moves, 2 the enemy is pushed, 3 the pickup is taken
        bool struck;
    };
    const Case cases[] = {{"both stay", 0, true},
                          {"the target moved away", 1, false},
                          {"the enemy was pushed", 2, false},
                          {"the pickup was taken meanwhile", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::TileMap* s = Build({"#.e$..#", "#ooooo#"});
        Enemy* e = EnemyAt(s, 2, 0);
        game::WorldObject* pickup = At({s->Index, 3, 0});
        Seconds(0.1f);
        // Attack only starts the routine. The strike comes later, which leaves a gap in which the
        // cases below change the scene.
        e->Attack(Vector3::Right(), pickup);
        ASSERT_TRUE(e->Attacking());
        if (c.what == 1) pickup->MoveCoord({s->Index, 5, 0});
        if (c.what == 2) e->MoveCoord({s->Index, 1, 0});
        // Broken with no hitter, the pickup pays nobody. That is why the checks below expect it
        // broken in case 3 while the enemy still has 0 coins.
        if (c.what == 3) pickup->OnHit(Vector3::Left(), nullptr, nullptr);
        Seconds(0.5f);
        EXPECT_FALSE(e->Attacking()) << "the routine ends either way";
        EXPECT_EQ(pickup->Broken(), c.struck || c.what == 3);
        EXPECT_EQ(e->Coins, c.struck ? 1 : 0) << "a pickup is paid once, to whoever takes it";
    }
}

TEST_F(EnemyTest, AnEnemyFallingOntoTheCharacterKillsItWithoutAnAttack) {
    game::TileMap* s = Build({"#.e.#", "#.o.#", "#...#", "#...#", "#ooo#"});
    game::Digger* d = Spawn({s->Index, 2, 3});
    Enemy* e = EnemyAt(s, 2, 0);
    Seconds(0.2f);
    // The block in row 1 is all that holds the enemy up. Once it goes, the enemy drops from row 0
    // towards the character in row 3.
    At({s->Index, 2, 1})->Breakable->Break(Vector3::Down(), nullptr);
    Seconds(1);
    EXPECT_TRUE(d->IsDead);
    EXPECT_EQ(d->Killer.Get(), e);
    EXPECT_FALSE(e->Broken());
}

TEST_F(EnemyTest, LandingOnAnEnemyHurtsItOrTheOneThatLandsAsTheEnemyDecides) {
    struct Case {
        bool hitBySteppedOn;
        bool hardBoots;
        bool characterDies;
        bool enemyDies;
    };
    // An enemy that can be stepped on dies under the character. One that cannot kills the
    // character instead, unless hard boots turn the outcome round again.
    const Case cases[] = {
        {true, false, false, true}, {false, false, true, false}, {false, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hitBySteppedOn << c.hardBoots);
        // The list is shared by the passes, and the check below wants exactly one step report from
        // this landing.
        missions.clear();
        game::TileMap* s = Build({"#...#", "#.o.#", "#...#", "#.e.#", "#ooo#"});
        game::Digger* d = Spawn({s->Index, 2, 0});
        d->HardBoots = c.hardBoots;
        Enemy* e = EnemyAt(s, 2, 3);
        e->IsHitBySteppedOn = c.hitBySteppedOn;
        Seconds(0.6f);  // past the character's first grace
        // The character stands on this block in row 1, so breaking it drops the character through
        // row 2 onto the enemy in row 3.
        At({s->Index, 2, 1})->Breakable->Break(Vector3::Down(), nullptr);
        Seconds(1);
        EXPECT_EQ(d->IsDead, c.characterDies);
        EXPECT_EQ(e->Broken(), c.enemyDies);
        const bool stepped = std::count(missions.begin(), missions.end(), MissionType::StepOnEnemy) == 1;
        EXPECT_EQ(stepped, !c.characterDies);
    }
}

TEST_F(EnemyTest, AKillIsCreditedOnceAndItsExtraMissionOnlyWhenBothAreOnScreen) {
    // These letters must be in the legend before Build reads the rows that use them.
    legend['F'] = playertest::Kind<game::Fireball>("Fireball", true, false, true);
    legend['S'] = playertest::Kind<game::Spike>("SpikeHitter", true, false, true);
    struct Case {
        const char* name;
        char hitter;  // 'D' the character, 'F' a fireball, 'S' a spike, 'E' another enemy, '-' no one
        bool onScreen;
        // The exact list expected, order and repeats included. Being off screen takes away the
        // fireball's report but not the character's KillEnemy.
        std::vector<MissionType> reports;
        // How often KilledEnemy is called: once when the character is the hitter, not at all for
        // the other hitters.
        size_t kills;
    };
    const Case cases[] = {
        {"the character", 'D', true, {MissionType::KillEnemy}, 1},
        {"the character off screen", 'D', false, {MissionType::KillEnemy}, 1},
        {"a fireball", 'F', true, {MissionType::KillEnemyWithFireball}, 0},
        {"a fireball off screen", 'F', false, {}, 0},
        {"a spike", 'S', true, {MissionType::KillEnemyWithSpike}, 0},
        {"another enemy", 'E', true, {MissionType::LetThemDoTheWork}, 0},
        {"no one", '-', true, {}, 0},
    };
    Camera(true);
    engine::Camera* camera = worldHost->GameCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->Owner().SetPosition({0, c.onScreen ? -4.0f : 500.0f, -10});
        missions.clear();
        killed.clear();
        game::TileMap* s = Build({"#e.FSe#", "#ooooo#"});
        Enemy* e = EnemyAt(s, 1, 0);
        e->Coins = 4;
        game::WorldObject* hitter = nullptr;
        if (c.hitter == 'D') hitter = Spawn({s->Index, 2, 0});
        if (c.hitter == 'F') hitter = At({s->Index, 3, 0});
        if (c.hitter == 'S') hitter = At({s->Index, 4, 0});
        if (c.hitter == 'E') hitter = EnemyAt(s, 5, 0);
        // The payment is measured as a difference, so it doesn't matter what the hitter held
        // already.
        const int coinsBefore = hitter ? hitter->Coins : 0;
        // A blow and a fall in the same moment.
        e->OnHit(Vector3::Left(), hitter, nullptr);
        // The enemy is already broken by the first blow, so this one must neither add a report nor
        // pay the 4 coins again.
        e->OnHit(Vector3::Down(), hitter, nullptr);
        EXPECT_TRUE(e->Broken());
        EXPECT_EQ(missions, c.reports);
        EXPECT_EQ(killed.size(), c.kills);
        // The coins go to whoever killed it, once, whatever else hit it in the same moment.
        if (hitter && c.hitter != 'E') {
            EXPECT_EQ(hitter->Coins - coinsBefore, 4);
        }
    }
}

TEST_F(EnemyTest, ALungeDownFromASectionsLastRowTakesTheCellInTheSectionBelow) {
    game::TileMap* upper = Build({"#.e.#"});
    game::TileMap* lower = Build({"#.$.#", "#ooo#"});
    Enemy* e = EnemyAt(upper, 2, 0);
    // The upper section has no floor under the enemy, so with its walker running it would drop
    // before the lunge could be tested.
    e->Walker->SetEnabled(false);  // hold it up there
    e->MoveOnAttack = 1;
    e->MoveOnAttackTime = 0.1f;
    game::WorldObject* pickup = At({lower->Index, 2, 0});
    e->Attack(Vector3::Down(), pickup);
    // This empties the target cell, leaving the lunge free to take it: row 0 of the lower section,
    // directly under the upper section's only row.
    pickup->MoveCoord({lower->Index, 1, 0});  // it slips aside as the lunge begins
    Seconds(0.5f);
    EXPECT_EQ(e->Coord, Coord(lower->Index, 2, 0));
    EXPECT_EQ(At(e->Coord), e);
    EXPECT_EQ(At({upper->Index, 2, 0}), nullptr);
    // A row beyond the upper section's end has to be turned into a row of the lower one; using it
    // as it stands must not show up as a warning.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "invalid coord"));
}

}  // namespace
