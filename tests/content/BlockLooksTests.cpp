/*
 * Builds block kinds by name from their registered prefabs and checks the objects that come out:
 * the sorting layers of their sprites, the side pieces that are switched on, and the parts handed
 * to their behaviours. Most checks read components straight after the build; the ones on breaking,
 * dust and glow first let a few frames run, because they look at what the behaviours do over time.
 * The last test needs no block: it emits particles in front of a camera and reads the vertices
 * back from the recorded draw list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/BlockKinds.h"
#include "content/Sounds.h"
#include "content/looks/BlockLooks.h"
#include "content/looks/ParticleLook.h"
#include "content/looks/SortingLayers.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/BarsCube.h"
#include "objects/CrackedCube.h"
#include "support/EngineFixture.h"
#include "world/Breakable.h"
#include "world/CoinGlow.h"
#include "world/ObjectKinds.h"
#include "world/TileParts.h"
#include "world/WorldObject.h"

namespace {

namespace sorting = game::sorting;

class BlockLooksTest : public testsupport::EngineTest {
protected:
    // GoogleTest constructs a new fixture for each test, so within one process this registration
    // is repeated and must bear kinds that are already registered.
    BlockLooksTest() { game::RegisterBlockKinds(); }
    // An unknown kind is recorded as a failure without stopping, since a fatal assertion cannot be
    // used in a function that returns a value. The caller then gets an object from Make instead of
    // a null pointer.
    engine::Object* Build(const char* kind) {
        auto prefab = game::ObjectKinds::Find(kind);
        EXPECT_TRUE(prefab) << kind;
        return prefab ? prefab->Build(nullptr) : Make(kind);
    }
    static int ActiveCount(const game::TileParts::PieceList& list) {
        int n = 0;
        // Slots in a piece list may be empty, so the pointer is tested before its active flag is
        // read.
        for (const auto& p : list)
            n += p && p->ActiveSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(BlockLooksTest, EveryKindDrawsOnItsLayersAndBreaksItsLookAway) {
    struct Case {
        const char* kind;
        std::set<int> layers;  // the layers its look may use
        int main;              // the layer most of it is on
        bool sides;            // drawn from side pieces
    } cases[] = {
        {"Cube", {sorting::Blocks, sorting::Pickups}, sorting::Blocks, true},
        {"UnbreakableCube", {sorting::Blocks}, sorting::Blocks, true},
        {"SideWall", {sorting::Blocks}, sorting::Blocks, true},
        {"CrackedCube", {sorting::Blocks, sorting::Pickups}, sorting::Blocks, true},
        {"PushCube", {sorting::Blocks}, sorting::Blocks, true},
        {"GiftCube", {sorting::Blocks}, sorting::Blocks, true},
        {"StoreCube", {sorting::Blocks}, sorting::Blocks, true},
        {"BarsCube", {sorting::Blocks, sorting::Hazards}, sorting::Blocks, true},
        {"Spike", {sorting::Hazards}, sorting::Hazards, false},
        {"CoinCube", {sorting::Pickups}, sorting::Pickups, false},
        {"SmashCube", {sorting::Blocks}, sorting::Blocks, false},
        {"FallingSpikeCube", {sorting::Hazards}, sorting::Hazards, false},
        {"SquashFollowCube", {sorting::Blocks}, sorting::Blocks, false},
        {"MovingCube", {sorting::Blocks}, sorting::Blocks, false},
        {"ThwompCube", {sorting::Blocks}, sorting::Blocks, false},
        {"ArrowSource", {sorting::Blocks}, sorting::Blocks, false},
    };
    // The table gives the permitted layers, not required ones: a sprite outside the set fails,
    // while a listed layer that no sprite uses passes.
    for (const Case& c : cases) {
        engine::Object* block = Build(c.kind);
        auto* wo = block->GetComponent<game::WorldObject>();
        ASSERT_NE(wo, nullptr) << c.kind;
        engine::Object* model = block->Find("Model");
        ASSERT_NE(model, nullptr) << c.kind;
        int onMain = 0;
        // Gathered before the break and walked again after it, so the final check covers the same
        // sprites that were counted here.
        const auto sprites = model->GetComponentsInChildren<engine::SpriteRenderer>(true);
        ASSERT_FALSE(sprites.empty()) << c.kind;
        for (const engine::SpriteRenderer* s : sprites) {
            EXPECT_TRUE(c.layers.count(s->SortingLayer())) << c.kind << ": " << s->Owner().Name();
            EXPECT_FALSE(s->Shapes().empty()) << c.kind << ": " << s->Owner().Name();
            onMain += s->SortingLayer() == c.main ? 1 : 0;
        }
        // A strict majority without integer division: 3 of 5 sprites gives 6 > 5 and passes, 2 of
        // 4 gives 4 > 4 and fails.
        EXPECT_GT(onMain * 2, static_cast<int>(sprites.size())) << c.kind;
        // Checks both directions: a kind marked as sided must have tile parts, and any other kind
        // must have none, in which case the loop below does nothing.
        EXPECT_EQ(!wo->TileParts.empty(), c.sides) << c.kind;
        for (const auto& parts : wo->TileParts) {
            ASSERT_TRUE(parts) << c.kind;
            EXPECT_EQ(parts->Tile.Get(), wo) << c.kind;
        }
        for (const game::ParticleLook* burst : block->GetComponentsInChildren<game::ParticleLook>(true)) {
            EXPECT_EQ(burst->SortingLayer(), sorting::Effects) << c.kind;
            EXPECT_NE(burst->Owner().GetComponent<engine::ParticleSystem>(), nullptr) << c.kind;
        }

        game::Breakable* breakable = wo->Breakable.Get();
        // Kinds without a breakable part are done here; the rest of the body applies to those that
        // can break.
        if (!breakable) continue;
        EXPECT_TRUE(breakable->BreakParticles) << c.kind;
        ASSERT_TRUE(breakable->BreakAudio) << c.kind;
        EXPECT_TRUE(breakable->BreakAudio->Clip()) << c.kind;
        // Compares sizes only: a sprite added to the model without an entry in the flash list
        // makes the counts differ.
        EXPECT_EQ(breakable->FlashOnBreak.size(), sprites.size()) << c.kind;
        breakable->Break(engine::Vector3::Down(), nullptr);
        Frames(4);
        EXPECT_FALSE(model->ActiveSelf()) << c.kind;
        // The section may redraw the sides of a broken block that is still in its tree; the look
        // stays hidden, because the side-drawing visuals sit under the model.
        for (const auto& parts : wo->TileParts)
            parts->UpdateSides(game::TileSide::All, game::TileSide::None);
        // Asks about the whole chain of parents, because a redrawn side may be switched on itself
        // while the model above it is off.
        for (const engine::SpriteRenderer* s : sprites)
            EXPECT_FALSE(s->Owner().ActiveInHierarchy()) << c.kind << ": " << s->Owner().Name();
    }
}

TEST_F(BlockLooksTest, ABlockNeverPlacedShowsOneMiddleAndItsFourEdges) {
    for (const char* kind : {"Cube", "UnbreakableCube", "SideWall", "CrackedCube", "PushCube", "GiftCube"}) {
        engine::Object* block = Build(kind);
        auto* wo = block->GetComponent<game::WorldObject>();
        ASSERT_FALSE(wo->TileParts.empty()) << kind;
        const game::TileParts* parts = wo->TileParts.front().Get();
        EXPECT_EQ(ActiveCount(parts->Mid), 1) << kind;
        // Counts cannot be negative, so a sum of zero means that both lists are fully off.
        EXPECT_EQ(ActiveCount(parts->MidOutleft) + ActiveCount(parts->MidOutright), 0) << kind;
        // Added up over all entries of the part, so the test fixes the total of four sides but not
        // which entry supplies each.
        int sides = 0, others = 0;
        for (const auto& entry : parts->Parts) {
            sides += ActiveCount(entry.Sides);
            others += ActiveCount(entry.Ornaments) + ActiveCount(entry.Joints);
        }
        EXPECT_EQ(sides, 4) << kind;
        EXPECT_EQ(others, 0) << kind;
    }
}

TEST_F(BlockLooksTest, BehavioursGetTheirLooks) {
    // The bars block switches rays that the look drew, and a break hides them with the block.
    engine::Object* bars = Build("BarsCube");
    auto* cube = bars->GetComponent<game::BarsCube>();
    ASSERT_NE(cube, nullptr);
    engine::Object* model = bars->Find("Model");
    for (const auto& ray : cube->LightRays) {
        ASSERT_TRUE(ray);
        // Hanging under the model is what lets a break hide the rays, since breaking switches the
        // model off.
        EXPECT_EQ(ray->Parent(), model);
        EXPECT_FALSE(ray->ActiveSelf());
        auto* sprite = ray->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->SortingLayer(), sorting::Hazards);
    }

    // The cracked floor creaks and sheds dust that shows.
    engine::Object* cracked = Build("CrackedCube");
    auto* floor = cracked->GetComponent<game::CrackedCube>();
    ASSERT_NE(floor, nullptr);
    ASSERT_TRUE(floor->CrackingAudio);
    EXPECT_EQ(floor->CrackingAudio->Clip(), game::SoundEffect(game::sounds::Crack));
    ASSERT_TRUE(floor->CrackingParticles);
    EXPECT_NE(floor->CrackingParticles->Owner().GetComponent<game::ParticleLook>(), nullptr);
    // The dust's object is switched on before Play, and two frames pass so that particles exist to
    // be counted.
    floor->CrackingParticles->Owner().SetActive(true);
    floor->CrackingParticles->Play();
    Frames(2);
    EXPECT_GT(floor->CrackingParticles->ParticleCount(), 0);

    // Earth and cracked floors glow when they hold many coins.
    for (const char* kind : {"Cube", "CrackedCube"}) {
        engine::Object* block = Build(kind);
        auto* glow = block->GetComponent<game::CoinGlow>();
        ASSERT_NE(glow, nullptr) << kind;
        ASSERT_TRUE(glow->Activate) << kind;
        // The count is written after the build, so the glow has to pick it up during the next
        // frame.
        block->GetComponent<game::WorldObject>()->Coins = 25;
        Frames(1);
        EXPECT_TRUE(glow->Activate->ActiveInHierarchy()) << kind;
    }
}

TEST_F(BlockLooksTest, ParticleLookDrawsEachLiveParticleUpright) {
    engine::RenderSystem& render = engine::RenderSystem::Install(engine);
    engine::Object* eye = Make("Camera");
    eye->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<engine::Camera>();
    engine::Object* o = Make("Burst");
    o->SetPosition({1, 2, 0});
    // The tilt gives the upright check its force: a square turned by 30 degrees has its corners in
    // four different columns, not two.
    o->SetLocalRotation(engine::Quaternion::Euler(0, 0, 30));
    auto* particles = o->AddComponent<engine::ParticleSystem>();
    particles->Space = engine::SimulationSpace::World;
    // With no speed and a point shape, the particles stay at the emitter. A rate of zero leaves
    // just the five emitted by hand, and a lifetime of 5 outlasts the single frame.
    particles->StartSpeed = 0;
    particles->StartSize = 0.2f;
    particles->StartLifetime = 5;
    particles->RateOverTime = 0;
    particles->Shape = engine::ParticleShape::Point;
    game::ParticleLook* look = game::AddParticleLook(*particles);
    EXPECT_EQ(game::AddParticleLook(*particles), look) << "one look per system";
    particles->Emit(5);
    Frames(1);
    const engine::DrawList* pass = render.LastPassOf(*camera);
    ASSERT_NE(pass, nullptr);
    int drawn = 0;
    for (const auto& command : pass->Commands) {
        // The pass may hold commands of other objects, so only those carrying the emitter's id are
        // counted.
        if (command.ObjectId != o->InstanceId()) continue;
        ++drawn;
        EXPECT_EQ(command.Shape, engine::ShapeKind::Rectangle);
        // The squares stay on the screen's axes though the emitter is turned: the corners share
        // two columns and two rows of pixels.
        std::set<int> xs, ys;
        for (uint32_t i = 0; i < command.VertexCount; ++i) {
            const engine::Vector2 p = pass->Vertices[command.FirstVertex + i].Position;
            // Rounds to tenths so that float noise does not split a column: 100.01 and 100.04 both
            // become 1000.
            xs.insert(static_cast<int>(std::lround(p.x * 10)));
            ys.insert(static_cast<int>(std::lround(p.y * 10)));
        }
        EXPECT_LE(xs.size(), 3u);  // the fan's middle may add one
        EXPECT_LE(ys.size(), 3u);
    }
    EXPECT_EQ(drawn, 5);
    // All five particles sit on the emitter, so the centre of their bounds must be its position,
    // (1, 2).
    const engine::Bounds b = look->GetBounds();
    EXPECT_NEAR(b.Center.x, 1.0f, 1e-3f);
    EXPECT_NEAR(b.Center.y, 2.0f, 1e-3f);
}

}  // namespace
