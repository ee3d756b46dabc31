/*
 * Runs one particle system for known numbers of 1/60 s frames and checks how many particles live
 * and what their fields hold. The fixture turns the steady rate off and sets the lifetime to 1 s,
 * so a test gets only the emission it asks for. Emit adds particles at once, while Play only
 * starts the system and leaves emission to the frames that follow. Play, Stop and Clear also reach
 * particle systems on child objects.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Random.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ParticleSystemTest : public testsupport::EngineTest {
protected:
    ParticleSystemTest() {
        emitter = Make("Dust");
        ps = emitter->AddComponent<ParticleSystem>();
        ps->RateOverTime = 0;
        ps->StartLifetime = 1;
    }
    Object* emitter;
    ParticleSystem* ps;
};

TEST_F(ParticleSystemTest, BurstsEmitTheirCountOncePerCycle) {
    ps->Duration = 0.5f;
    // Each burst is a time within the cycle and a count.
    ps->Bursts = {{0, 30}, {0.25f, 5}};
    ps->Play();
    EXPECT_EQ(ps->ParticleCount(), 0) << "emission happens in the animation step";
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 30);
    // 16 frames make 0.27 s, just past the second burst at 0.25 s.
    Frames(15);
    EXPECT_EQ(ps->ParticleCount(), 35);
    // 31 frames make 0.52 s, so the 0.5 s cycle has started again: 30 + 5 + 30. With a lifetime of
    // 1 s none has died yet.
    Frames(15);
    EXPECT_EQ(ps->ParticleCount(), 65) << "the next cycle bursts again";
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsSteadily) {
    ps->RateOverTime = 30;
    // Longer than the test runs, so no death lowers the count.
    ps->StartLifetime = 10;
    ps->Play();
    Frames(60);
    EXPECT_NEAR(ps->ParticleCount(), 30, 1);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheirLifetimeAndAOneShotSystemEnds) {
    ps->Looping = false;
    ps->Duration = 0.1f;
    ps->StartLifetime = 0.5f;
    ps->Bursts = {{0, 10}};
    ps->Play();
    // At 0.33 s the 0.1 s duration is long over, but the particles live to 0.5 s, and the system
    // counts as playing until the last one dies.
    Frames(20);
    EXPECT_EQ(ps->ParticleCount(), 10);
    EXPECT_TRUE(ps->IsPlaying());
    Frames(15);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, MaxParticlesIsNeverExceeded) {
    ps->MaxParticles = 10;
    ps->StartLifetime = 10;
    ps->Bursts = {{0, 100}};
    ps->RateOverTime = 100;
    // The limit is checked on both ways in: a direct Emit here, then bursts and rate once the
    // system plays.
    ps->Emit(25);
    EXPECT_EQ(ps->ParticleCount(), 10);
    ps->Play();
    Frames(30);
    EXPECT_EQ(ps->ParticleCount(), 10);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayWhereTheyWereBornLocalOnesFollow) {
    for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        // The pass before leaves a particle alive and the emitter at x 10; either would spoil the
        // next reading.
        ps->Clear();
        emitter->SetPosition({0, 0, 0});
        ps->Space = space;
        // With no speed and a point shape the particle is born exactly at the emitter, so its x
        // depends on the simulation space alone.
        ps->StartSpeed = 0;
        ps->Shape = ParticleShape::Point;
        ps->Emit(1);
        emitter->SetPosition({10, 0, 0});
        Frames(1);
        float x = ps->WorldPosition(ps->Particles()[0]).x;
        EXPECT_FLOAT_EQ(x, space == SimulationSpace::World ? 0 : 10) << static_cast<int>(space);
    }
}

TEST_F(ParticleSystemTest, GravityColourAndSizeOverLifetime) {
    ps->StartSpeed = 0;
    ps->GravityModifier = 1;
    ps->ColorOverLifetime = true;
    ps->ColorStart = Color::White();
    ps->ColorEnd = Color::Clear();
    ps->SizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
    ps->StartSize = 2;
    ps->Emit(1);
    // Half of the 1 s lifetime: gravity has given -9.81 * 0.5 = -4.905, alpha has gone from 1 to
    // 0.5, and the size is 2 * 0.5 = 1.
    Frames(30);
    const Particle& p = ps->Particles()[0];
    EXPECT_NEAR(p.Velocity.y, -9.81f * 0.5f, 0.01f);
    EXPECT_NEAR(p.Color.a, 0.5f, 0.01f);
    EXPECT_NEAR(p.Size, 1, 0.02f);
}

TEST_F(ParticleSystemTest, StopEndsEmissionClearEndsParticlesAndChildrenFollow) {
    auto* child = Make("Sparks", emitter)->AddComponent<ParticleSystem>();
    child->RateOverTime = 60;
    ps->RateOverTime = 60;
    ps->Play();
    EXPECT_TRUE(child->IsPlaying());
    Frames(10);
    ps->Stop();
    int n = ps->ParticleCount();
    // The oldest particle is about 20 frames old after this, far from its 60, so the count can
    // change only by new emission.
    Frames(10);
    EXPECT_EQ(ps->ParticleCount(), n) << "stopped emitting, none died yet";
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount() + child->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, TheEffectSeedGivesTheSameParticlesAndTheGameGeneratorIsLeftAlone) {
    ps->StartSpeed = {1, 5};
    ps->Shape = ParticleShape::Circle;
    Random::InitState(7);
    const RandomState game = Random::GetState();
    // The old particles go first and the seed is set just before Play, so both runs start from the
    // same state. The particles are copied out because the next run clears them.
    auto run = [&] {
        ps->Stop();
        ps->Clear();
        EffectRandom::InitState(42);
        ps->Play();
        ps->Emit(5);
        return std::vector<Particle>(ps->Particles().begin(), ps->Particles().end());
    };
    auto a = run(), b = run();
    ASSERT_EQ(a.size(), 5u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].Position, b[i].Position);
        EXPECT_EQ(a[i].Velocity, b[i].Velocity);
    }
    // Rules out an empty success in which all particles come out alike whatever the seed.
    EXPECT_NE(a[0].Velocity, a[1].Velocity);
    EXPECT_EQ(Random::GetState(), game) << "a burst draws nothing from the game's generator";
}

}  // namespace
