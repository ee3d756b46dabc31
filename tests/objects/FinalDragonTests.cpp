/*
 * Stages the boss fight in a small arena and checks the boss's attacks, its hit points, its death
 * and its music. Arena builds the grid, creates the boss by hand and ties four hit boxes in the
 * grid to it, so a blow on a box reaches the boss. Attacks are mostly set off by calling their
 * events directly, and fireballs, escapes and the ending's start are caught by recorders in the
 * fixture. Tests that loop build a new arena each pass and destroy the old boss and character
 * first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/DragonFireball.h"
#include "objects/FinalDragon.h"
#include "objects/FinalDragonHitBox.h"
#include "player/DiggerFixture.h"

using engine::Vector3;
using game::Coord;

namespace {

// Counts the ending's start.
class EndingProbe : public engine::Component {
public:
    int started = 0;
    void OnCreated() override {
        // The boss is given this component's object as its Ending, so the start reaches the probe
        // through the operation's name. A count rather than a flag shows whether it ran twice.
        ExposeOperation("DoEnding", [this] { ++started; });
    }
};

class FinalDragonTest : public playertest::DiggerWorldTest {
protected:
    FinalDragonTest() {
        legend['H'] = playertest::Kind<game::FinalDragonHitBox>("HitBox", false, true);
        // Keeps the argument of each call in order, so both the number of calls and their sequence
        // can be checked.
        host->NotifyEscape = [this](bool withChicken) { escapes.push_back(withChicken); };
        fireballPrefab = engine::MakePrefab("DragonFireball", [this](engine::Object* parent) {
            engine::Object* o = engine::Object::Create("DragonFireball", parent);
            auto* ball = o->AddComponent<game::DragonFireball>();
            ball->Breakable = o->AddComponent<game::Breakable>();
            // AttackEvent doesn't hand back the ball it throws, so the prefab notes each one as it
            // is built. Tests clear the list before a throw to find theirs at the front.
            fireballs.emplace_back(ball);
            return o;
        });
    }

    // The end of a structure: the boss's body in columns 7 and 8 of the two top rows.
    game::TileMap* Arena() {
        game::TileMap* s = Build({"#......HH#", "#......HH#", "#oooooooo#", "#oooooooo#"});
        engine::Object* o = Make("FinalDragon");
        o->SetPosition(world->GetPositionFromCoord({s->Index, 8, 1}));
        boss = o->AddComponent<game::FinalDragon>();
        boss->Fireball = fireballPrefab;
        boss->FireStart = Make("FireStart", o);
        // Fireballs start from column 6, the column just in front of the body, in the top row.
        boss->FireStart->SetPosition(world->GetPositionFromCoord({s->Index, 6, 0}));
        boss->MusicAudio = Make("Music", o)->AddComponent<engine::AudioSource>();
        boss->MusicAudio->SetClip(std::make_shared<engine::AudioClip>(engine::AudioClip::Noise("Music", 30)));
        ending = Make("Ending")->AddComponent<EndingProbe>();
        boss->Ending = &ending->Owner();
        // Without this link a hit box would have no boss to pass its blows to. Columns 7 and 8 in
        // rows 0 and 1 give the four boxes.
        for (int x : {7, 8}) {
            for (int y : {0, 1})
                At<game::FinalDragonHitBox>({s->Index, x, y})->Dragon = boss;
        }
        return s;
    }

    // Arena sets this pointer and the next one anew. After a test destroys the boss, the old value
    // must not be used until Arena has run again.
    game::FinalDragon* boss = nullptr;
    EndingProbe* ending = nullptr;
    engine::PrefabRef fireballPrefab;
    std::vector<engine::Ref<game::DragonFireball>> fireballs;
    std::vector<bool> escapes;
};

TEST_F(FinalDragonTest, BitesACharacterNearItAndThrowsAtOneFurtherAwayNeverBeyondColumnFive) {
    struct Case {
        int column;
        bool bitten;
        // The throw aims at the character's column but no further right than 5: column 6 gives 5,
        // 5 gives 5 and 2 gives 2.
        int aimedColumn;
    };
    for (const Case c : {Case{6, true, 5}, Case{5, false, 5}, Case{2, false, 2}}) {
        fireballs.clear();
        game::TileMap* s = Arena();
        game::Digger* d = Spawn({s->Index, c.column, 1});
        // Waits until the character can be hurt again; a bite before that would prove nothing
        // about its reach.
        Seconds(game::Digger::SaveInvulnerabilityTime + 0.1f);
        boss->BiteAttackEvent();
        EXPECT_EQ(d->IsDead, c.bitten) << c.column;
        boss->AttackEvent();
        ASSERT_EQ(fireballs.size(), 1u);
        ASSERT_TRUE(fireballs.front()->Moving());
        // Half a cell below the centre of the cell (its first cycle has begun, so no first-throw offset).
        const Vector3 aimed =
            world->GetPositionFromCoord({s->Index, c.aimedColumn, 1}) + Vector3(0, -0.5f, 0);
        EXPECT_EQ(fireballs.front()->Target(), aimed) << c.column;
        // The next pass makes its own boss and character, so these are removed first and a step is
        // run before the new arena is built.
        engine::Destroy(&boss->Owner());
        engine::Destroy(&d->Owner());
        Frames(1);
    }
}

TEST_F(FinalDragonTest, ThreeStrikesKillItOnceAndTheWayOpens) {
    for (bool chickenAlong : {false, true}) {
        missions.clear();
        escapes.clear();
        game::TileMap* s = Arena();
        game::Digger* d = Spawn({s->Index, 6, 1});
        Frames(1);
        // With its walker off, the character stays put while the blows are dealt.
        d->Walker->SetEnabled(false);
        engine::Object* chicken =
            engine::Instantiate(playertest::Kind<game::WorldObject>("Chicken", true, false));
        // The world answers with the chicken or with null, which is what separates the two passes;
        // the chicken object itself exists in both.
        worldHost->Chicken =
            testsupport::Answer(chickenAlong ? chicken->GetComponent<game::WorldObject>() : nullptr);
        const int coins = d->Coins;
        game::FinalDragonHitBox* body = At<game::FinalDragonHitBox>({s->Index, 7, 1});
        // Added only so that there is a picture whose disappearance can be checked after the
        // death.
        auto* look = body->Owner().AddComponent<engine::SpriteRenderer>();
        // The boss has 3 hit points, so the third blow kills it. The fourth lands on a dead boss
        // and must not repeat the reward, the reports or the ending.
        for (int i = 0; i < 4; ++i)
            body->OnHit(Vector3::Right(), d, nullptr);
        EXPECT_TRUE(boss->IsDead);
        EXPECT_EQ(d->Coins, coins + game::FinalDragon::Reward) << "paid once";
        EXPECT_EQ(ending->started, 1);
        EXPECT_EQ(std::count(missions.begin(), missions.end(), game::MissionType::EscapeRurav), 1);
        EXPECT_EQ(std::count(missions.begin(), missions.end(), game::MissionType::EscapeRuravWithChicken),
                  chickenAlong ? 1 : 0);
        // With the chicken along, the escape is reported twice: first without it, then with it.
        const std::vector<bool> told =
            chickenAlong ? std::vector<bool>{false, true} : std::vector<bool>{false};
        EXPECT_EQ(escapes, told);
        EXPECT_TRUE(
            game::SaveGame::Instance().CharacterRescued(game::SaveGame::Instance().CurrentCharacter()));
        // The body's removal from the grid is checked only after a step has run.
        Frames(1);
        EXPECT_EQ(At({s->Index, 7, 1}), nullptr) << "the body leaves the grid";
        EXPECT_FALSE(look->Enabled()) << "and is no longer drawn";
        engine::Destroy(&boss->Owner());
        engine::Destroy(&d->Owner());
        Frames(1);
    }
}

TEST_F(FinalDragonTest, ABattedBackFireballCostsAHitPointAndOneStruckFromBelowJustBreaks) {
    for (bool fromBelow : {false, true}) {
        fireballs.clear();
        game::TileMap* s = Arena();
        game::Digger* d = Spawn({s->Index, 3, 1});
        Frames(1);
        boss->AttackEvent();
        game::DragonFireball* ball = fireballs.front().Get();
        Seconds(0.3f);
        // A blow to the right sends the ball back towards the body in column 7, while a blow
        // upwards breaks it where it is.
        ball->OnHit(fromBelow ? Vector3::Up() : Vector3::Right(), d, nullptr);
        // Long enough for the batted ball to fly back and reach the body.
        Seconds(2.5f);
        // One hit point is lost from 3 when the ball returns, none when it was struck from below.
        EXPECT_FLOAT_EQ(boss->HitPoints, fromBelow ? 3 : 2) << fromBelow;
        EXPECT_TRUE(ball->Broken()) << "it stopped at the body, or broke from below";
        engine::Destroy(&boss->Owner());
        engine::Destroy(&d->Owner());
        Frames(1);
    }
}

TEST_F(FinalDragonTest, NoCycleStartsWhileTheCharacterIsAirborneOrWithinTwoSecondsOfAHit) {
    struct Case {
        bool grounded;
        bool justHit;
        bool starts;
    };
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        game::TileMap* s = Arena();
        game::Digger* d = Spawn({s->Index, 5, 1});
        Frames(1);
        d->Walker->SetEnabled(false);
        // Set by hand once the walker is off, so that the walker's own ground check doesn't
        // replace it.
        d->Walker->IsGrounded = c.grounded;
        if (c.justHit) boss->OnHit(Vector3::Right(), d);
        // Shorter than the two seconds a hit holds the boss back, yet long enough for the first
        // case to start its cycle.
        Seconds(1.5f);
        EXPECT_EQ(boss->Started(), c.starts) << c.grounded << c.justHit;
        engine::Destroy(&boss->Owner());
        engine::Destroy(&d->Owner());
        Frames(1);
    }
}

// A dead character near the boss leaves its music off, rather than starting it at every step only
// for it to stop again.
TEST_F(FinalDragonTest, TheMusicPlaysForALiveCharacterNearbyAndStaysOffForADeadOne) {
    game::TileMap* s = Arena();
    game::Digger* d = Spawn({s->Index, 4, 1});
    Frames(1);
    d->Walker->SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(boss->MusicAudio->IsPlaying());
    // Only the flag is set, so the music has to follow the character's state and not some event of
    // its death.
    d->IsDead = true;
    for (int i = 0; i < 5; ++i) {
        // Looked at after every step, because music that went on and off in turn could pass a
        // single check at the end.
        Frames(1);
        EXPECT_FALSE(boss->MusicAudio->IsPlaying()) << "step " << i;
    }
}

}  // namespace
