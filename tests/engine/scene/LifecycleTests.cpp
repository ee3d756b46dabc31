/*
 * Runs objects and components through whole engine frames and checks which hooks fire, in which
 * order and how often. The lifecycle tests attach probes that log hook calls to a shared journal
 * as id:event lines and compare those after frames, activations and destructions. The tick list
 * tests count or record OnTick calls while objects are switched off and on, singly or in bulk. The
 * hook tests read the registry's own counts. A component has to be wired to its recorder before
 * its first hook runs, so several tests create it inside a batch.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/Prefab.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::Journal;

namespace {

// The hooks use journal without a null check, so it must be set before the first one can run;
// Attach sees to that.
class Probe : public Component {
public:
    Journal* journal = nullptr;
    std::string id;
    void OnCreated() override { journal->Add(id, "created"); }
    void OnActivated() override { journal->Add(id, "activated"); }
    void OnStarted() override { journal->Add(id, "started"); }
    void OnTick() override { journal->Add(id, "tick"); }
    void OnPhysicsTick() override { journal->Add(id, "physics"); }
    void OnLateTick() override { journal->Add(id, "late"); }
    void OnDeactivated() override { journal->Add(id, "deactivated"); }
    void OnDestroyed() override { journal->Add(id, "destroyed"); }
};

template <int Order>
class OrderedProbe : public Probe {
public:
    int ExecutionOrder() const override { return Order; }
};

class LifecycleTest : public testsupport::EngineTest {
protected:
    // A derived destructor's body runs before its members go and before the base destructor, so
    // cleanup left to the base would come after the journal was gone.
    ~LifecycleTest() override { engine.Scenes().DestroyAll(); }  // while the journal still exists

    // The held-back hooks run when the batch closes on return, with journal and id already set. If
    // the caller has a batch open, they wait for that outer one, so a test can still change the
    // component before OnCreated.
    template <typename T = Probe>
    T* Attach(Object* o, const std::string& id) {
        CreationBatch batch;  // so the journal is wired before OnCreated
        T* p = o->AddComponent<T>();
        p->journal = &journal;
        p->id = id;
        return p;
    }
    Journal journal;
};

TEST_F(LifecycleTest, ActiveObjectGoesThroughEveryMomentInOrder) {
    Object* o = Make("a");
    Attach(o, "a");
    Frames(1);
    Destroy(o);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:created", "a:activated", "a:started", "a:physics",
                                                       "a:tick", "a:late"}))
        << "Destroy waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(journal.lines.back(), "a:destroyed");
    EXPECT_EQ(journal.lines[journal.lines.size() - 2], "a:deactivated");
}

TEST_F(LifecycleTest, InactiveObjectWaitsUntilActivated) {
    Object* o = Make("a");
    o->SetActive(false);
    Attach(o, "a");
    Frames(2);
    EXPECT_TRUE(journal.lines.empty());
    // The first activation delivers OnCreated and then OnActivated inside this call; OnStarted
    // waits for the next frame.
    o->SetActive(true);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:created", "a:activated"}));
    Frames(1);
    EXPECT_EQ(journal.Only("started"), std::vector<std::string>{"a"});
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndReactivationDoesNotRestart) {
    Object* parent = Make("p");
    Object* child = Make("c", parent);
    Attach(child, "c");
    Frames(1);
    journal.Clear();
    parent->SetActive(false);
    // The parent's switch changes the child's effective state but not its own flag, so the child
    // comes back when the parent does.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    Frames(1);
    EXPECT_EQ(journal.lines, std::vector<std::string>{"c:deactivated"});
    parent->SetActive(true);
    Frames(1);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"c:deactivated", "c:activated", "c:physics", "c:tick", "c:late"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoTicksButIsCreated) {
    Object* o = Make("a");
    Probe* p = nullptr;
    {
        // Keeps Attach's inner batch from delivering the hooks, so the component is already
        // disabled when they run. Otherwise a:activated would be logged too.
        CreationBatch batch;
        p = Attach(o, "a");
        p->SetEnabled(false);
    }
    Frames(1);
    EXPECT_EQ(journal.lines, std::vector<std::string>{"a:created"});
    p->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(journal.Only("started"), std::vector<std::string>{"a"});
    EXPECT_EQ(journal.Only("tick"), std::vector<std::string>{"a"});
}

TEST_F(LifecycleTest, RefReadsNoneOnceDestroyedAndDestroyIsIdempotent) {
    Object* o = Make("a");
    Probe* p = Attach(o, "a");
    Ref<Object> ro = o;
    Ref<Probe> rp = p;
    Destroy(o);
    Destroy(o);
    EXPECT_TRUE(ro) << "still there until the frame ends";
    Frames(1);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rp);
    EXPECT_EQ(journal.Only("destroyed").size(), 1u);
}

TEST_F(LifecycleTest, DestroyImmediateRemovesAtOnceChildrenFirst) {
    Object* parent = Make("p");
    Object* child = Make("c", parent);
    Attach(parent, "p");
    Attach(child, "c");
    Ref<Object> rc = child;
    DestroyImmediate(parent);
    EXPECT_FALSE(rc);
    // Only filters by event, so these two lists show the order of the objects but not how
    // deactivated and destroyed lines interleave.
    EXPECT_EQ(journal.Only("destroyed"), (std::vector<std::string>{"c", "p"}));
    EXPECT_EQ(journal.Only("deactivated"), (std::vector<std::string>{"c", "p"}));
    Frames(1);  // memory freed here; nothing else happens
    EXPECT_EQ(journal.Only("destroyed").size(), 2u);
}

TEST_F(LifecycleTest, ExecutionOrderAcrossClassesThenCreationOrder) {
    Object* o = Make("a");
    // Attached in an order that creation order alone would get wrong: 10 comes first but must run
    // last, after -5 and the two default probes, which tie and keep their order of attachment.
    Attach<OrderedProbe<10>>(o, "late-class");
    Attach<OrderedProbe<-5>>(o, "early-class");
    Attach<Probe>(o, "default-1");
    Attach<Probe>(o, "default-2");
    Frames(1);
    std::vector<std::string> expected{"early-class", "default-1", "default-2", "late-class"};
    EXPECT_EQ(journal.Only("started"), expected);
    EXPECT_EQ(journal.Only("tick"), expected);
    EXPECT_EQ(journal.Only("physics"), expected);
    EXPECT_EQ(journal.Only("late"), expected);
}

TEST_F(LifecycleTest, BatchCreatesEverythingBeforeAnyOnCreated) {
    // Looks for a sibling that the prefab creates after this component. Had OnCreated run inside
    // AddComponent, sawSibling would stay false.
    struct Finder : Probe {
        bool sawSibling = false;
        void OnCreated() override {
            Probe::OnCreated();
            sawSibling = Owner().Parent()->Find("second") != nullptr;
        }
    };
    Prefab prefab("Thing", [this](Object* parent) {
        Object* root = Object::Create("Thing", parent);
        Object* first = Object::Create("first", root);
        // No batch is opened here: Instantiate holds OnCreated back while the copy is built, which
        // also leaves time to set journal before the hook uses it.
        auto* f = first->AddComponent<Finder>();
        f->journal = &journal;
        f->id = "first";
        Object::Create("second", root);
        return root;
    });
    Object* copy = Instantiate(prefab);
    EXPECT_EQ(copy->Name(), "Thing(Clone)");
    EXPECT_TRUE(copy->Find("first")->GetComponent<Finder>()->sawSibling);
}

TEST_F(LifecycleTest, ComponentAddedDuringTickStartsNextFrame) {
    // Adds one probe in the middle of a frame; done keeps later ticks from adding more. The batch
    // closes as OnTick returns, so the probe is created and activated while that frame is still
    // running.
    struct Spawner : Component {
        Journal* journal;
        bool done = false;
        void OnTick() override {
            if (done) return;
            done = true;
            CreationBatch batch;
            auto* p = Owner().AddComponent<Probe>();
            p->journal = journal;
            p->id = "spawned";
        }
    };
    Object* o = Make();
    o->AddComponent<Spawner>()->journal = &journal;
    Frames(1);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"spawned:created", "spawned:activated"}));
    Frames(1);
    EXPECT_EQ(journal.Only("started"), std::vector<std::string>{"spawned"});
}

TEST_F(LifecycleTest, TransformFollowsParent) {
    Object* parent = Make("p");
    parent->SetPosition({10, 0, 0});
    parent->SetLocalScale({2, 2, 2});
    Object* child = Make("c", parent);
    child->SetLocalPosition({1, 1, 0});
    EXPECT_EQ(child->Position(), Vector3(12, 2, 0));
    child->SetParent(nullptr);  // keeps the world position
    EXPECT_EQ(child->Position(), Vector3(12, 2, 0));
    // Without a parent the local position equals the world one, (12, 2, 0). Kept as local under
    // the scaled parent, it puts the object at 10 + 2 * 12 = 34 on the world x axis.
    child->SetParent(parent, false);  // keeps the local position
    EXPECT_EQ(child->LocalPosition(), Vector3(12, 2, 0));
    parent->SetRotation(Quaternion::Euler(0, 0, 90));
    Vector3 p = Make("q", parent)->TransformPoint({0, 0, 0});
    EXPECT_NEAR(p.x, 10, 1e-5);
    // A quarter turn about z takes the x axis to the y axis. The length stays 1, so the parent's
    // scale of 2 is left out.
    Vector3 turned = parent->TransformDirection({1, 0, 0});
    EXPECT_NEAR(turned.y, 1, 1e-5);
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
    Object* a = Make("a");
    Attach(a, "a");
    a->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(FindObjectOfType<Probe>(true), nullptr);
}

}  // namespace

namespace {

class TickListTest : public testsupport::EngineTest {};

TEST_F(TickListTest, SwitchingOffAndOnNeverDoublesOrLosesTicks) {
    struct Counter : Component {
        int ticks = 0;
        void OnTick() override { ++ticks; }
    };
    Object* o = Make();
    auto* c = o->AddComponent<Counter>();
    Frames(1);
    o->SetActive(false);
    // A component entered in the list twice would reach 3 ticks after the next frame, and a lost
    // one would stay at 1.
    o->SetActive(true);  // within one frame
    Frames(1);
    EXPECT_EQ(c->ticks, 2);
    o->SetActive(false);
    Frames(3);  // leaves the per-frame lists
    o->SetActive(true);
    c->SetEnabled(false);
    c->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(c->ticks, 4);
}

// Components join and leave the lists one by one in a usual frame and all at once when many do (a
// section switched on or off); either way each active one ticks once a frame, in execution order and
// then creation order.
TEST_F(TickListTest, FewOrManyJoiningOrLeavingKeepTheOrder) {
    // A local class cannot use the function's automatic variables, so OnTick reaches the vector
    // through this static pointer. It must be set before the first frame.
    static std::vector<int>* heard = nullptr;
    struct Ordered : Component {
        Ordered(int i, int o) : id(i), order(o) {}
        int id, order;
        int ExecutionOrder() const override { return order; }
        void OnTick() override { heard->push_back(id); }
    };
    std::vector<int> ticks;
    heard = &ticks;
    std::vector<Object*> objects;
    std::vector<Ordered*> all;
    for (int i = 0; i < 60; ++i) {
        objects.push_back(Make("o" + std::to_string(i)));
        // The orders repeat as -2, 0, 2, -1, 1, so neighbours differ while twelve components share
        // each value and test the tie rule.
        all.push_back(objects.back()->AddComponent<Ordered>(i, (i * 7) % 5 - 2));
    }
    // Works out the answer apart from the registry: all is in creation order, and the stable sort
    // keeps that order among equal execution orders.
    auto expected = [&] {
        std::vector<Ordered*> on;
        for (Ordered* c : all)
            if (c->Owner().ActiveInHierarchy() && c->Enabled()) on.push_back(c);
        std::stable_sort(on.begin(), on.end(), [](auto* a, auto* b) { return a->order < b->order; });
        std::vector<int> ids;
        for (Ordered* c : on)
            ids.push_back(c->id);
        return ids;
    };
    struct Step {
        int from, count;
        bool on;
    };
    // The steps differ in how many objects really change: the first switches off all 60, the
    // fourth turns on 36 of its 40 because four are on already, and the last names an object that
    // is already off.
    for (const Step& step :
         {Step{0, 60, false}, Step{10, 3, true}, Step{30, 1, true}, Step{0, 40, true}, Step{5, 2, false},
          Step{20, 25, false}, Step{21, 30, true}, Step{59, 1, false}}) {
        SCOPED_TRACE(std::to_string(step.from) + "+" + std::to_string(step.count));
        for (int i = step.from; i < step.from + step.count; ++i)
            objects[i]->SetActive(step.on);
        for (int frame = 0; frame < 2; ++frame) {
            ticks.clear();
            Frames(1);
            EXPECT_EQ(ticks, expected());
        }
    }
    // The components go before heard is cleared, since OnTick writes through that pointer without
    // checking it.
    for (Object* o : objects)
        DestroyImmediate(o);
    Frames(1);
    heard = nullptr;
}

}  // namespace

namespace {

class TickHookTest : public testsupport::EngineTest {};

struct Idle : Component {};
struct Ticking : Component {
    int ticks = 0;
    void OnTick() override { ++ticks; }
};
// Inherits the override: still ticked.
struct InheritsTick : Ticking {
    int ExecutionOrder() const override { return -1; }
};
// An override the check cannot see from outside the class counts as one.
class HiddenLate : public Component {
public:
    int lates = 0;

private:
    void OnLateTick() override { ++lates; }
};

// Only the hooks a class overrides have it visited each frame; the rest of the lifecycle is untouched.
TEST_F(TickHookTest, OnlyOverriddenHooksAreVisited) {
    using Tick = ObjectRegistry::Tick;
    Object* o = Make();
    o->AddComponent<Idle>();
    auto* ticking = o->AddComponent<Ticking>();
    auto* inherits = o->AddComponent<InheritsTick>();
    auto* late = o->AddComponent<HiddenLate>();
    Frames(2);
    auto& registry = engine.Objects();
    EXPECT_EQ(registry.TickingCount(Tick::Physics), 0u);
    EXPECT_EQ(registry.TickingCount(Tick::Frame), 2u);
    EXPECT_EQ(registry.TickingCount(Tick::Late), 1u);
    EXPECT_EQ(ticking->ticks, 2);
    EXPECT_EQ(inherits->ticks, 2);
    EXPECT_EQ(late->lates, 2);

    // Switched off, they leave the lists; switched on, they come back once.
    o->SetActive(false);
    Frames(1);
    EXPECT_EQ(registry.TickingCount(Tick::Frame), 0u);
    o->SetActive(true);
    // With the object on and this component off, the frame list holds just the InheritsTick one.
    // ticking stays at 2 while the other two go from 2 to 3; the frame spent switched off added
    // nothing.
    ticking->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(registry.TickingCount(Tick::Frame), 1u);
    EXPECT_EQ(ticking->ticks, 2);
    EXPECT_EQ(inherits->ticks, 3);
    EXPECT_EQ(late->lates, 3);
}

}  // namespace
