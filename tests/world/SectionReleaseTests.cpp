#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "StreamFixture.h"
#include "objects/Enemy.h"
#include "world/Breakable.h"
#include "world/BuiltState.h"
#include "world/Coin.h"
#include "world/Recyclable.h"

namespace {

// Acts every physics step while it is on.
class Ticker : public engine::Component {
public:
    int Ticks = 0;
    void OnPhysicsTick() override { ++Ticks; }
};

// Counts how often a copy's parts are told to forget their last life.
class RecycleCounter : public engine::Component, public game::Recyclable {
public:
    static inline int Count = 0;
    void OnRecycled() override { ++Count; }
};

void ForEachBelow(engine::Object& o, const std::function<void(engine::Object&)>& f) {
    for (engine::Object* child : o.Children()) {
        f(*child);
        ForEachBelow(*child, f);
    }
}

int OnBelow(engine::Object& root) {
    int n = 0;
    ForEachBelow(root, [&](engine::Object& o) { n += o.ActiveInHierarchy(); });
    return n;
}

// What a player could tell apart in a copy: every object's name, place, layer and on/off state, every
// component's kind and on/off state and the grid fields of its blocks; children in a fixed order.
std::string Describe(const engine::Object& o) {
    std::ostringstream out;
    const engine::Vector3 p = o.LocalPosition();
    out << o.Name() << (o.ActiveSelf() ? "+" : "-") << " " << p.x << "," << p.y << "," << p.z << " L"
        << o.Layer();
    for (const auto& c : o.Components()) {
        if (!c->IsAlive() || dynamic_cast<const game::BuiltState*>(c.get())) continue;
        out << " " << typeid(*c).name() << (c->Enabled() ? "+" : "-");
        if (const auto* wo = dynamic_cast<const game::WorldObject*>(c.get())) {
            out << "(" << wo->Coord.x << "," << wo->Coord.y << " coins " << wo->Coins
                << (wo->Broken() ? " broken" : "") << ")";
        }
    }
    std::vector<std::string> children;
    for (const engine::Object* child : o.Children()) {
        if (!child->IsDestroyed()) children.push_back(Describe(*child));
    }
    std::sort(children.begin(), children.end());
    for (const auto& child : children)
        out << "\n[" << child << "]";
    return out.str();
}

class SectionReleaseTest : public streamtest::StreamTest {
protected:
    void ReadyWorld(const engine::PrefabRef& section) {
        OneKindOfLevel(section, 20);
        MoveTo(-4);
        ASSERT_TRUE(UntilReady());
        Frames(1);
    }
    // Far enough below for the first two sections to be culled, not for the stream to want a copy.
    void CullTheFirstTwo(float y) {
        MoveTo(y);
        Frames(1);
    }
};

// A culled section goes out over several frames, no frame switching off or putting back more objects
// than a frame's share; what acts in it stops in the very step it is culled, and the copy ends as it
// was: idle, its root off and its parts as they were.
TEST_F(SectionReleaseTest, ACulledSectionGoesAPieceAtATimeAndWhatActsInItStopsAtOnce) {
    ReadyWorld(PlainSection("Tall5", 30));
    game::TileMap* section = world->Sections[1].Get();
    engine::Object& root = section->Owner();
    ASSERT_TRUE(root.ActiveSelf());
    game::WorldObject* block = section->TileMatrix.Get(1, 0);
    ASSERT_NE(block, nullptr);
    auto* ticker = block->Owner().AddComponent<Ticker>();
    int parts = 0;
    ForEachBelow(root, [&](engine::Object& o) {
        o.AddComponent<RecycleCounter>();
        ++parts;
    });
    root.GetComponent<game::BuiltState>()->Capture();
    ASSERT_GT(parts, 4 * game::World::ReleaseWorkPerFrame) << "the section must be big enough to spread";
    Frames(1);
    ASSERT_GT(ticker->Ticks, 0);

    engine::Ref<engine::Object> copy = &root;
    RecycleCounter::Count = 0;
    CullTheFirstTwo(-80);
    ASSERT_EQ(world->GetSection(section->Index), nullptr) << "culled";
    ASSERT_TRUE(world->ReleasesPending());
    const int ticksAtCull = ticker->Ticks;
    int frames = 0;
    int on = OnBelow(root);
    while (world->ReleasesPending() && frames < 2000) {
        const int recycledBefore = RecycleCounter::Count;
        Frames(1);
        ++frames;
        ASSERT_TRUE(copy);
        const int nowOn = OnBelow(root);
        EXPECT_LE(on - nowOn, game::World::ReleaseWorkPerFrame + 1) << "frame " << frames;
        EXPECT_LE(RecycleCounter::Count - recycledBefore, game::World::ReleaseWorkPerFrame)
            << "frame " << frames;
        on = nowOn;
        EXPECT_EQ(ticker->Ticks, ticksAtCull) << "frame " << frames;
    }
    ASSERT_FALSE(world->ReleasesPending());
    EXPECT_GT(frames, 3);
    EXPECT_EQ(RecycleCounter::Count, parts);
    EXPECT_FALSE(root.ActiveSelf());
    EXPECT_TRUE(block->Owner().ActiveSelf());
    EXPECT_TRUE(ticker->Enabled());
    EXPECT_GE(world->IdleSectionCount(), 1);
}

// Taken again by the stream while its release is still under way, a copy is finished at once and is
// the same as a fresh copy of its template, whatever its last life did to it.
TEST_F(SectionReleaseTest, ACopyTakenAgainBeforeItsReleaseIsOverIsLikeAFreshOne) {
    auto pocket = Section(
        R"({"name": "Pocket5", "list": "Sections", "width": 5, "tags": [], "flags": {"Flippable": false},
        "grid": ["#ooo#", "#.$.#", "#ooo#", "#...#", "#ooo#", "#ooo#", "#ooo#", "#...#", "#ooo#"]})");
    ReadyWorld(pocket);
    game::TileMap* section = world->Sections[1].Get();
    const int index = section->Index;
    section->TileMatrix.Get(1, 0)->OnHit(engine::Vector3::Down(), player, nullptr);
    if (auto* coin = dynamic_cast<game::Coin*>(section->TileMatrix.Get(2, 1)))
        coin->OnHit(engine::Vector3::Zero(), player, nullptr);
    ASSERT_NE(section->InstantiateFromTemplate("Cube", {index, 2, 3}), nullptr);
    Frames(40);

    engine::Object* root = &section->Owner();
    CullTheFirstTwo(-40);
    ASSERT_EQ(world->GetSection(index), nullptr);
    ASSERT_TRUE(world->ReleasesPending());
    ASSERT_TRUE(root->ActiveSelf()) << "still on its way out";

    engine::Object* again = world->TakeSectionCopy(pocket);
    EXPECT_EQ(again, root) << "the copy let go last";
    engine::Object* fresh = world->TakeSectionCopy(pocket);
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, again);
    EXPECT_EQ(Describe(*again), Describe(*fresh));
}

// A restart while a culled section is on its way out: it goes off at once with its enemies counted for
// the run that ends, and once the new run is ready nothing of it is left on or half released.
TEST_F(SectionReleaseTest, ARestartInTheMiddleOfAReleaseLeavesNothingBehind) {
    ReadyWorld(PlainSection("Plain12", 12));
    game::TileMap* section = world->Sections[1].Get();
    engine::Object* enemy = Make("Enemy", section->TilesParent.Get());
    auto* e = enemy->AddComponent<game::Enemy>();
    e->Breakable = enemy->AddComponent<game::Breakable>();
    host->EnemiesLeftAliveInLevel = 0;

    engine::Ref<engine::Object> copy = &section->Owner();
    CullTheFirstTwo(-60);
    ASSERT_EQ(world->GetSection(section->Index), nullptr);
    ASSERT_TRUE(copy->ActiveSelf()) << "still on its way out";

    world->Restart();
    EXPECT_FALSE(copy->ActiveInHierarchy());
    EXPECT_EQ(host->EnemiesLeftAliveInLevel, 1);
    MoveTo(-4);
    ASSERT_TRUE(UntilReady());
    ASSERT_TRUE(UntilReleased());
    for (engine::Object* child : worldObject->Children()) {
        if (!child->ActiveSelf()) continue;
        const bool live = std::any_of(world->Sections.begin(), world->Sections.end(),
                                      [child](const auto& s) { return s && &s->Owner() == child; });
        EXPECT_TRUE(live) << child->Name() << " is on outside the stack";
    }
    EXPECT_LE(world->IdleSectionCount(), game::World::maxIdleSections);
    EXPECT_EQ(host->EnemiesLeftAliveInLevel, 1) << "counted once";
}

}  // namespace
