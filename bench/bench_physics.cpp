// The physics the game pays for every step and every query: about 3000 static blocks (30 sections of
// 100 blocks, 10 wide, going down), 50 colliders on moving bodies among them.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Object.h"

using namespace engine;

namespace {

constexpr int Sections = 30, Rows = 10, Columns = 10, Movers = 50;

struct World {
    // withFlat: every block and mover also carries a 2D collider, as the game's blocks may.
    explicit World(bool withFlat) {
        for (int s = 0; s < Sections; ++s) {
            Object* section = Object::Create("Section");
            section->SetPosition({0, -static_cast<float>(s * Rows), 0});
            for (int r = 0; r < Rows; ++r) {
                for (int c = 0; c < Columns; ++c) {
                    Object* block = Object::Create("Block", section);
                    block->SetLocalPosition({static_cast<float>(c), -static_cast<float>(r), 0});
                    block->SetLayer(8);
                    block->AddComponent<BoxCollider>();
                    if (withFlat) block->AddComponent<BoxCollider2D>();
                }
            }
        }
        for (int i = 0; i < Movers; ++i) {
            Object* o = Object::Create("Mover");
            o->SetPosition(Place(i, 0));
            auto* box = o->AddComponent<BoxCollider>();
            box->IsTrigger = i % 2 == 0;
            o->AddComponent<Rigidbody>()->IsKinematic = true;
            if (withFlat) {
                auto* flat = o->AddComponent<BoxCollider2D>();
                flat->IsTrigger = i % 2 == 0;
                o->AddComponent<Rigidbody2D>()->BodyType = RigidbodyType2D::Kinematic;
            }
            movers.push_back(o);
        }
        engine.RunFrames(2);
    }
    // Movers wander through the whole structure, a little each step.
    static Vector3 Place(int i, long long step) {
        float t = static_cast<float>(step) * 0.02f + static_cast<float>(i);
        return {4.5f + 5.5f * std::sin(t * 0.7f), -150 + 150 * std::sin(t * 0.13f), 0};
    }
    void MoveMovers() {
        ++step;
        for (int i = 0; i < Movers; ++i)
            movers[i]->SetPosition(Place(i, step));
    }

    Engine engine{std::make_unique<HeadlessBackend>()};
    std::vector<Object*> movers;
    long long step = 0;
};

// A step: bodies move, their colliders are looked at again, contacts are found and reported.
// Arg: 1 when every block and mover also carries a 2D collider (twice the colliders).
void BM_PhysicsStep(benchmark::State& state) {
    World world(state.range(0) != 0);
    auto& physics = PhysicsSystem::Get();
    for (auto _ : state) {
        world.MoveMovers();
        physics.OnPhysicsStep();
    }
    state.counters["colliders"] = physics.ColliderCount(false) + physics.ColliderCount(true);
    state.counters["contacts"] = physics.ContactCount(false) + physics.ContactCount(true);
}
BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The first step of a frame also looks at every collider's transform.
void BM_FirstStepOfFrame(benchmark::State& state) {
    World world(state.range(0) != 0);
    auto& physics = PhysicsSystem::Get();
    for (auto _ : state) {
        world.MoveMovers();
        physics.OnFrameStart();
        physics.OnPhysicsStep();
    }
}
BENCHMARK(BM_FirstStepOfFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Looking at every collider's transform when nothing moved.
void BM_SyncStill(benchmark::State& state) {
    World world(state.range(0) != 0);
    auto& physics = PhysicsSystem::Get();
    for (auto _ : state)
        physics.SyncTransforms();
}
BENCHMARK(BM_SyncStill)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

struct Rays {
    std::mt19937 rng{3};
    std::uniform_real_distribution<float> x{-2, 12}, y{-305, 5}, angle{0, 6.2831853f};
    Vector3 Origin() { return {x(rng), y(rng), 0}; }
    Vector3 Direction() {
        float a = angle(rng);
        return {std::cos(a), std::sin(a), 0};
    }
};

// A light's rays: from a point in the structure, up to 8 units, against the blocks' layer.
void BM_Raycast(benchmark::State& state) {
    World world(false);
    Rays rays;
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        hits += Physics::Raycast(rays.Origin(), rays.Direction(), hit, 8, 1 << 8);
        world.MoveMovers();  // so that every cast also pays for noticing moves
    }
    state.counters["hit%"] = 100.0 * hits / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

void BM_RaycastEndless(benchmark::State& state) {
    World world(false);
    Rays rays;
    RaycastHit buffer[20];
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics::RaycastNonAlloc(rays.Origin(), rays.Direction(), buffer, 20));
        world.MoveMovers();
    }
}
BENCHMARK(BM_RaycastEndless)->Unit(benchmark::kMicrosecond);

// A light's overlap: radius a few units, into a 50-entry buffer.
void BM_OverlapSphere(benchmark::State& state) {
    World world(false);
    Rays rays;
    Collider* buffer[50];
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics::OverlapSphereNonAlloc(rays.Origin(), 4.25f, buffer, 50, 1 << 8));
        world.MoveMovers();
    }
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

// The walker's ground probe, and the GUI's touch test (a still 2D ray).
void BM_GroundProbe2D(benchmark::State& state) {
    World world(true);
    Rays rays;
    for (auto _ : state) {
        Vector3 p = rays.Origin();
        benchmark::DoNotOptimize(Physics2D::OverlapBox({p.x, p.y - 0.1f}, {0.5f, 0.1f}, 0));
        world.MoveMovers();
    }
}
BENCHMARK(BM_GroundProbe2D)->Unit(benchmark::kMicrosecond);

void BM_TouchRay2D(benchmark::State& state) {
    World world(true);
    Rays rays;
    RaycastHit2D hits[20];
    for (auto _ : state) {
        Vector3 p = rays.Origin();
        benchmark::DoNotOptimize(Physics2D::RaycastNonAlloc(p.XY(), {0, 0}, hits, 20, 100));
        world.MoveMovers();
    }
}
BENCHMARK(BM_TouchRay2D)->Unit(benchmark::kMicrosecond);

}  // namespace
