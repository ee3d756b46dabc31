/*
 * Breaks blocks of a small section and checks what follows: the emptied cell, the sound, the
 * mission report, the particles, the flash, the thrown ragdoll and the fire. The fixture supplies
 * a host whose break callback counts reports, a digger who answers as the player, and helpers that
 * make a block and its effects. Tests that depend on the passing of time place the section and
 * switch it on first, then step it with Frames. Effects and parts are attached to the block before
 * Break, and the state is read either at once or after a counted number of frames.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "world/Breakable.h"
#include "world/WorldFixture.h"
#include "world/WorldHost.h"

using engine::Vector3;

namespace {

class BreakableTest : public worldtest::WorldTest {
protected:
    BreakableTest() {
        host = Make("Game")->AddComponent<game::WorldHost>();
        // The callback captures the fixture and adds to its counter, so a test that breaks several
        // blocks resets the counter between them.
        host->NotifyBreak = [this](game::WorldObject&, const Vector3&) { ++missionReports; };
        digger = Make("Digger")->AddComponent<game::WorldObject>();
        host->Player = testsupport::Answer(digger);
        section = MakeSection(5, 3);
        section->Flippable = false;
    }

    // A block of the section at (2, 1) with a breakable and the given effects.
    game::Breakable* Block() {
        // The cell is the same on each call. Tests that use several blocks in a loop break one
        // before asking for the next, and a break empties the cell.
        game::WorldObject* wo = Put(section, cube, 2, 1);
        return wo->Breakable.Get();
    }
    // The effect's object is switched off once it is made, so Playing can find it only after the
    // code under test has turned it on.
    engine::ParticleSystem* Effect(game::Breakable* b, const std::string& name) {
        engine::Object* o = Make(name, &b->Owner());
        auto* p = o->AddComponent<engine::ParticleSystem>();
        o->SetActive(false);
        return p;
    }
    // The name of the effect that is on and playing, or "" when none is.
    static std::string Playing(const game::Breakable* b) {
        for (engine::ParticleSystem* p : b->Owner().GetComponentsInChildren<engine::ParticleSystem>(false)) {
            if (p->IsPlaying()) return p->Owner().Name();
        }
        return "";
    }
    // Handed to a block only where a flash is wanted; without a ramp the break has no flash.
    std::shared_ptr<engine::Texture> ramp = std::make_shared<engine::Texture>("Ramp", 3, 1);
    game::WorldHost* host = nullptr;
    game::WorldObject* digger = nullptr;
    game::TileMap* section = nullptr;
    int missionReports = 0;
};

TEST_F(BreakableTest, ASecondBreakDoesNothing) {
    game::Breakable* b = Block();
    auto* audio = b->Owner().AddComponent<engine::AudioSource>();
    audio->SetClip(std::make_shared<engine::AudioClip>(
        engine::AudioClip::Tone("Crack", engine::Waveform::Sine, 440, 1)));
    b->BreakAudio = audio;
    engine::Object* model = Make("Model", &b->Owner());
    auto* animator = model->AddComponent<engine::Animator>();
    auto* wo = b->GetComponent<game::WorldObject>();
    wo->Animator = animator;
    // The body hangs below the object that carries the animator, which makes it part of the
    // ragdoll that Break sets loose.
    auto* body = Make("Hips", model)->AddComponent<engine::Rigidbody>();
    Place(section);
    section->Owner().SetActive(true);
    // The body is made non-resting by default and becomes kinematic only once the block has had a
    // frame to start, so this frame must come before the break.
    Frames(1);
    ASSERT_TRUE(body->IsKinematic) << "the ragdoll rests until the break";

    b->Break(Vector3::Right(), digger);
    EXPECT_TRUE(b->Broken());
    EXPECT_EQ(missionReports, 1);
    EXPECT_TRUE(audio->IsPlaying());
    EXPECT_EQ(section->TileMatrix.Get(2, 1), nullptr);
    EXPECT_FALSE(wo->Enabled());
    // Passes whether the collider has been removed or merely disabled; either way it no longer
    // takes part.
    EXPECT_FALSE(wo->GetCollider() && wo->GetCollider()->Enabled());

    // Whatever the second blow would touch is left alone.
    game::WorldObject* newcomer = Put(section, cube, 4, 2);
    // The broken block left this cell null. Putting another object there makes a second clearing
    // visible, as it would turn the cell null again.
    section->TileMatrix.Set(2, 1, newcomer);
    // Silence and an odd velocity are set by hand for the same purpose: a second break that
    // replayed the sound or threw the body again would change them.
    audio->Stop();
    body->Velocity = {7, 7, 7};
    b->Break(Vector3::Left(), digger);
    EXPECT_EQ(missionReports, 1);
    EXPECT_FALSE(audio->IsPlaying());
    EXPECT_EQ(section->TileMatrix.Get(2, 1), newcomer);
    EXPECT_EQ(body->Velocity, Vector3(7, 7, 7));
}

TEST_F(BreakableTest, OnlyThePlayersCharacterEarnsAMissionReport) {
    auto* enemy = Make("Enemy")->AddComponent<game::WorldObject>();
    // The same blow is given by three breakers, and only the digger is reported. A null breaker is
    // allowed and counts as nobody.
    struct Case {
        const char* name;
        game::WorldObject* breaker;
        int reports;
    } cases[] = {{"player", digger, 1}, {"enemy", enemy, 0}, {"nobody", nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        missionReports = 0;
        Block()->Break(Vector3::Down(), c.breaker);
        EXPECT_EQ(missionReports, c.reports);
    }
    // The game decides who counts as the character (subclasses included).
    host->IsPlayerCharacterTest = [enemy](const game::WorldObject* wo) { return wo == enemy; };
    missionReports = 0;
    Block()->Break(Vector3::Down(), enemy);
    EXPECT_EQ(missionReports, 1);
}

TEST_F(BreakableTest, TheBreakEffectFollowsTheBlowAndFallsBackToTheDefault) {
    Place(section);
    section->Owner().SetActive(true);
    // A side effect plays only for a blow straight along its axis. A zero direction and the
    // diagonal (0.7, 0.7, 0) match no side and give the default, as does a block without side
    // effects. With neither kind of effect nothing plays, which Playing reports as an empty
    // string.
    struct Case {
        bool directional;
        bool withDefault;
        Vector3 direction;
        const char* plays;
    } cases[] = {
        {true, true, Vector3::Right(), "Right"},    {true, true, Vector3::Left(), "Left"},
        {true, true, Vector3::Up(), "Up"},          {true, true, Vector3::Down(), "Down"},
        {true, true, Vector3::Zero(), "Default"},   {true, true, Vector3(0.7f, 0.7f, 0), "Default"},
        {false, true, Vector3::Right(), "Default"}, {false, false, Vector3::Right(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plays) + (c.directional ? " directional" : ""));
        game::Breakable* b = Block();
        // With no flash frames to wait for, the effect can be read right after Break without
        // stepping the engine.
        b->FlashFrames = 0;
        if (c.withDefault) b->BreakParticles = Effect(b, "Default");
        if (c.directional) {
            b->RightBreakParticles = Effect(b, "Right");
            b->LeftBreakParticles = Effect(b, "Left");
            b->UpBreakParticles = Effect(b, "Up");
            b->DownBreakParticles = Effect(b, "Down");
        }
        b->Break(c.direction, nullptr);
        EXPECT_EQ(Playing(b), c.plays);
    }
}

TEST_F(BreakableTest, TheFlashLastsItsFramesBeforeThePartsHideAndEndsWhenTheObjectGoesOff) {
    Place(section);
    section->Owner().SetActive(true);
    // Gives each of the four lists exactly one entry, so the two checks below can read index 0.
    // The flash is set to two frames in both variants; only the ramp differs.
    auto setUp = [&](bool withRamp) {
        game::Breakable* b = Block();
        engine::Object* look = Make("Look", &b->Owner());
        b->FlashOnBreak = {look->AddComponent<engine::SpriteRenderer>()};
        b->DisableOnBreak = {look};
        b->ScaleOnBreak = {Make("Shell", &b->Owner())};
        b->StopOnBreak = {Effect(b, "Sparks")};
        b->FlashFrames = 2;
        if (withRamp) b->FlashRamp = ramp;
        return b;
    };
    auto lit = [](const game::Breakable* b) {
        return b->FlashOnBreak[0]->PropertyBlock().HasTexture("_LightRamp");
    };
    // True only when all three endings have happened: the part is off, the shell is scaled to zero
    // and the sparks have stopped emitting.
    auto ended = [](const game::Breakable* b) {
        return !b->DisableOnBreak[0]->ActiveSelf() && b->ScaleOnBreak[0]->LocalScale() == Vector3::Zero() &&
               !b->StopOnBreak[0]->EmissionEnabled;
    };

    game::Breakable* flashing = setUp(true);
    // With two flash frames the surface is lit at once and still lit after the first frame, with
    // the parts untouched. The second frame clears the ramp and ends the break.
    flashing->Break(Vector3::Zero(), nullptr);
    EXPECT_TRUE(lit(flashing));
    Frames(1);
    EXPECT_TRUE(lit(flashing));
    EXPECT_FALSE(ended(flashing));
    Frames(1);
    EXPECT_FALSE(lit(flashing));
    EXPECT_TRUE(ended(flashing));

    game::Breakable* plain = setUp(false);
    plain->Break(Vector3::Zero(), nullptr);
    EXPECT_FALSE(lit(plain));
    EXPECT_TRUE(ended(plain)) << "no ramp, no flash: the break ends at once";

    game::Breakable* interrupted = setUp(true);
    interrupted->Break(Vector3::Zero(), nullptr);
    // No frame is run after this, so the ramp has to be cleared by the switching off itself and
    // not by the frame count.
    interrupted->Owner().SetActive(false);
    EXPECT_FALSE(lit(interrupted)) << "a surface never stays lit";
}

TEST_F(BreakableTest, TheRagdollFliesUntilItsFirstBodyIsAThousandUnitsAway) {
    Place(section);
    section->Owner().SetActive(true);
    // The tag sits on the model, not on the block. A model tagged Player keeps its animator
    // enabled through the break, while an untagged one has it disabled.
    struct Case {
        const char* tag;
        bool keepsAnimator;
    } cases[] = {{"Untagged", false}, {"Player", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        game::Breakable* b = Block();
        engine::Object* model = Make("Model", &b->Owner());
        model->SetTag(c.tag);
        auto* animator = model->AddComponent<engine::Animator>();
        b->GetComponent<game::WorldObject>()->Animator = animator;
        auto* hips = Make("Hips", model)->AddComponent<engine::Rigidbody>();
        // This body is recognised by its name and spins ten times as fast as the others. It is
        // made after the hips, so the hips remain the first body.
        auto* weapon = Make(game::Breakable::WeaponBodyName, model)->AddComponent<engine::Rigidbody>();
        Frames(1);
        ASSERT_TRUE(hips->IsKinematic && weapon->IsKinematic);

        b->Break(Vector3::Right(), nullptr);
        EXPECT_EQ(animator->Enabled(), c.keepsAnimator);
        EXPECT_FALSE(hips->IsKinematic);
        EXPECT_TRUE(hips->DetectCollisions);
        EXPECT_GT(hips->Velocity.x, 0) << "thrown along the blow";
        EXPECT_LT(hips->Velocity.z, 0) << "and toward the viewer";
        EXPECT_NEAR(weapon->AngularVelocity.Magnitude() / hips->AngularVelocity.Magnitude(), 10, 1e-3);

        // Hold the body still and carry it by hand.
        hips->IsKinematic = true;
        const Vector3 start = hips->Owner().Position();
        // At 999 units the body stays on, and at 1000 it goes off. The second move is downward
        // where the first was sideways, so the distance counts in more than one direction.
        hips->Owner().SetPosition(start + Vector3(999, 0, 0));
        Frames(1);
        EXPECT_TRUE(hips->Owner().ActiveSelf());
        hips->Owner().SetPosition(start + Vector3(0, -1000, 0));
        Frames(1);
        EXPECT_FALSE(hips->Owner().ActiveSelf());
        EXPECT_TRUE(weapon->Owner().ActiveSelf()) << "only the first body is watched";
    }
}

TEST_F(BreakableTest, FireIsMadeOnceAndPutOutByUnbreak) {
    Place(section);
    section->Owner().SetActive(true);
    host->ObjectOnFireParticles = engine::MakePrefab("Fire", [](engine::Object* parent) {
        engine::Object* o = engine::Object::Create("Fire", parent);
        o->AddComponent<engine::ParticleSystem>();
        return o;
    });
    game::Breakable* b = Block();
    auto* front = Make("Front", &b->Owner())->AddComponent<engine::SpriteRenderer>();
    auto* back = Make("Back", &b->Owner())->AddComponent<engine::SpriteRenderer>();
    // The null in the middle is skipped, so three surfaces give two fires and positions in
    // FireEffect do not line up with those in this list.
    b->FlashOnBreak = {front, nullptr, back};
    b->LightFire();
    ASSERT_EQ(b->FireEffect.size(), 2u) << "an empty surface entry gets no fire";
    EXPECT_EQ(b->FireEffect[0]->Parent(), &front->Owner());
    EXPECT_TRUE(b->FireEffect[1]->GetComponent<engine::ParticleSystem>()->IsPlaying());
    // A copy of the references, kept so that the second lighting can be compared with the first
    // object by object.
    const std::vector<engine::Ref<engine::Object>> first = b->FireEffect;

    b->Break(Vector3::Zero(), nullptr);
    b->Unbreak();
    for (const auto& fire : first)
        EXPECT_FALSE(fire->ActiveSelf());
    // Lighting again after Unbreak must switch the same two objects back on rather than add new
    // ones.
    b->LightFire();
    ASSERT_EQ(b->FireEffect.size(), 2u);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(b->FireEffect[i].Get(), first[i].Get());
        EXPECT_TRUE(first[i]->ActiveSelf());
    }

    // An object that never broke is left as it is.
    game::Breakable* intact = Block();
    // The part is off before anything breaks. If Unbreak restored parts without checking for a
    // break first, it would wrongly come on.
    engine::Object* part = Make("Part", &intact->Owner());
    part->SetActive(false);
    intact->DisableOnBreak = {part};
    intact->Unbreak();
    EXPECT_FALSE(part->ActiveSelf());
}

}  // namespace
