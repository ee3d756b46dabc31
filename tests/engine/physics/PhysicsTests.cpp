/*
 * Checks contacts, queries and body motion for both the 3D and the 2D physics. Objects built by
 * the fixture's helpers carry a recorder that writes contact callbacks into a shared journal, and
 * tests move things, run frames and compare the journal line by line, so the order of callbacks is
 * part of what is fixed. Queries are checked against worked positions and, for the broad phase,
 * against a plain test of each collider. Moves generally count from the next frame, while
 * switching a collider off counts at once. Boxes have size one unless a test says otherwise.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "engine/loop/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::Journal;

namespace {

// Writes "object:began other" / "object:ended other".
class Recorder : public Component {
public:
    // Not owned. It has to be set before the first contact and outlive the component, since a
    // contact also reports when it ends.
    Journal* journal = nullptr;
    void OnContactBegan(Collider& other) override {
        journal->Add(Owner().Name(), "began " + other.Owner().Name());
    }
    void OnContactEnded(Collider& other) override {
        journal->Add(Owner().Name(), "ended " + other.Owner().Name());
    }
};

// Runs an action from inside the first contact that begins.
class OnBegan : public Component {
public:
    std::function<void()> action;
    void OnContactBegan(Collider&) override {
        // The action is moved out before it runs, so it happens once, and it may destroy this very
        // component while it is running.
        if (auto a = std::exchange(action, nullptr)) a();
    }
};

class PhysicsTest : public testsupport::EngineTest {
protected:
    // Destroying objects that are in contact writes ended lines into `journal`. The fixture's
    // members go before its base class does, so waiting for the base class to clear the scenes
    // would be too late.
    ~PhysicsTest() override { engine.Scenes().DestroyAll(); }  // while the journal still exists

    // The name doubles as the key in the journal, so it should be unique within a test. Objects
    // made with plain Make have no recorder and stay out of the journal.
    Object* Thing(const std::string& name, Vector3 position = {}, Object* parent = nullptr) {
        Object* o = Make(name, parent);
        o->SetPosition(position);
        o->AddComponent<Recorder>()->journal = &journal;
        return o;
    }
    // Lets one test body run in either dimension: `flat` picks the 2D collider, which drops the z
    // size. Size and trigger flag are set after the component has been added, so the tests rely on
    // such late edits being noticed.
    static Collider* Box(Object* o, bool flat, bool trigger = false, Vector3 size = Vector3::One()) {
        Collider* c;
        if (flat) {
            auto* b = o->AddComponent<BoxCollider2D>();
            b->Size = size.XY();
            c = b;
        } else {
            auto* b = o->AddComponent<BoxCollider>();
            b->Size = size;
            c = b;
        }
        c->IsTrigger = trigger;
        return c;
    }
    // Kinematic bodies count for contacts but do not fall, so the object stays where the test puts
    // it.
    static PhysicsBody* Kinematic(Object* o, bool flat) {
        if (flat) {
            auto* b = o->AddComponent<Rigidbody2D>();
            b->BodyType = RigidbodyType2D::Kinematic;
            return b;
        }
        auto* b = o->AddComponent<Rigidbody>();
        b->IsKinematic = true;
        return b;
    }
    // A static trigger "zone" at the origin and a kinematic "mover" with a solid box at x.
    std::pair<Object*, Object*> ZoneAndMover(bool flat, float x) {
        // The zone is made first and so is registered first, which the expected order of the began
        // lines relies on.
        Object* zone = Thing("zone");
        Box(zone, flat, true);
        Object* mover = Thing("mover", {x, 0, 0});
        Box(mover, flat);
        Kinematic(mover, flat);
        return {zone, mover};
    }

    Journal journal;
};

class PhysicsContactTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PhysicsContactTest, BeginsAndEndsAsABodyPassesThroughATrigger) {
    const bool flat = GetParam();
    auto [zone, mover] = ZoneAndMover(flat, -2);
    struct Stop {
        float x;
        std::vector<std::string> expected;
    };
    // Both boxes reach 0.5 from their centres, so they overlap while the distance is below 1. At
    // -0.9 they share 0.1 and the contact begins; at 1 the faces merely touch again and it ends.
    const std::vector<Stop> stops = {
        {-2, {}},
        {-1, {}},  // edges touch: not a contact
        {-0.9f, {"zone:began mover", "mover:began zone"}},
        {0, {}},
        {0.9f, {}},
        {1, {"zone:ended mover", "mover:ended zone"}},
        {3, {}},
    };
    for (const Stop& s : stops) {
        SCOPED_TRACE(s.x);
        // Cleared at each stop, so the empty lists at 0 and 0.9 show that a lasting contact is not
        // reported again.
        journal.Clear();
        mover->SetPosition({s.x, 0, 0});
        Frames(1);
        EXPECT_EQ(journal.lines, s.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsContactTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "TwoD" : "ThreeD"; });

TEST_F(PhysicsTest, ContactEndsAtOnceWhenAPartnerGoesAway) {
    struct Case {
        const char* name;
        std::function<void(Object* zone, Object* mover)> act;
        bool atOnce;  // heard inside the call, not at the end of the frame
        // The partner of the collider that goes away hears first. If just the collider is switched
        // off or destroyed, its own object hears too; an object that is deactivated or destroyed
        // as a whole hears nothing.
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"mover collider off",
         [](Object*, Object* m) { m->GetComponent<Collider>()->SetEnabled(false); },
         true,
         {"zone:ended mover", "mover:ended zone"}},
        {"zone collider off",
         [](Object* z, Object*) { z->GetComponent<Collider>()->SetEnabled(false); },
         true,
         {"mover:ended zone", "zone:ended mover"}},
        {"mover deactivated", [](Object*, Object* m) { m->SetActive(false); }, true, {"zone:ended mover"}},
        {"mover destroyed now", [](Object*, Object* m) { DestroyImmediate(m); }, true, {"zone:ended mover"}},
        {"zone destroyed at frame end", [](Object* z, Object*) { Destroy(z); }, false, {"mover:ended zone"}},
        {"mover collider destroyed",
         [](Object*, Object* m) { DestroyImmediate(m->GetComponent<Collider>()); },
         true,
         {"zone:ended mover", "mover:ended zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Scenes().DestroyAll();
        auto [zone, mover] = ZoneAndMover(false, 0);
        Frames(1);
        // Confirms that the contact exists, with one began line on each side, before the case
        // breaks it.
        ASSERT_EQ(journal.lines.size(), 2u);
        journal.Clear();
        c.act(zone, mover);
        // Destroy waits for the end of the frame, so for that case only the check after the frames
        // applies.
        if (c.atOnce) {
            EXPECT_EQ(journal.lines, c.expected);
        }
        // A second frame would show a contact that is reported as ended twice or that begins
        // again.
        Frames(2);
        EXPECT_EQ(journal.lines, c.expected) << "nothing more after it";
        EXPECT_EQ(PhysicsSystem::Get().ContactCount(false), 0);
        journal.Clear();
    }
}

TEST_F(PhysicsTest, ColliderSwitchedBackOnBeginsAgain) {
    auto [zone, mover] = ZoneAndMover(true, 0);
    Frames(1);
    mover->GetComponent<Collider>()->SetEnabled(false);
    // Drops the ended lines from switching off, so that only the new beginning is left to compare.
    journal.Clear();
    mover->GetComponent<Collider>()->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"zone:began mover", "mover:began zone"}));
}

TEST_F(PhysicsTest, WhichPairsMakeContacts) {
    enum BodyKind { None, Kin, NoDetect, Static2D };
    struct Case {
        const char* name;
        bool aFlat, bFlat, aTrigger, bTrigger;
        BodyKind aBody, bBody;
        bool contact;
    };
    // A contact takes two colliders of the same dimension, at least one trigger, and at least one
    // body that is not static and detects collisions. Each failing row breaks one of these. Two
    // moving triggers still make one pair, so each side hears once.
    const std::vector<Case> cases = {
        {"trigger and kinematic body", false, false, true, false, None, Kin, true},
        {"2D trigger and kinematic body", true, true, true, false, None, Kin, true},
        {"two moving triggers, one pair", true, true, true, true, Kin, Kin, true},
        {"no body", false, false, true, true, None, None, false},
        {"no trigger", false, false, false, false, Kin, Kin, false},
        {"2D with 3D", true, false, true, false, None, Kin, false},
        {"3D with 2D", false, true, true, false, None, Kin, false},
        {"body that detects no collisions", false, false, true, false, None, NoDetect, false},
        {"static 2D body counts as none", true, true, true, false, None, Static2D, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Scenes().DestroyAll();
        journal.Clear();
        // The casts rely on the table: NoDetect appears only in a 3D row and Static2D only in a 2D
        // row, matching the body type that Kinematic creates.
        auto body = [&](Object* o, bool flat, BodyKind kind) {
            if (kind == None) return;
            PhysicsBody* b = Kinematic(o, flat);
            if (kind == NoDetect) static_cast<Rigidbody*>(b)->DetectCollisions = false;
            if (kind == Static2D) static_cast<Rigidbody2D*>(b)->BodyType = RigidbodyType2D::Static;
        };
        Object* a = Thing("a");
        Box(a, c.aFlat, c.aTrigger);
        body(a, c.aFlat, c.aBody);
        Object* b = Thing("b", {0.5f, 0.5f, 0});
        Box(b, c.bFlat, c.bTrigger);
        body(b, c.bFlat, c.bBody);
        // The second frame would show a pair that is reported twice.
        Frames(2);
        const std::vector<std::string> both = {"a:began b", "b:began a"};
        EXPECT_EQ(journal.lines, c.contact ? both : std::vector<std::string>{});
    }
}

TEST_F(PhysicsTest, ColliderOnABodysChildReachesTheBodysObject) {
    Object* zone = Thing("zone");
    Box(zone, false, true);
    Object* ragdoll = Thing("ragdoll", {5, 0, 0});
    Kinematic(ragdoll, false);
    Object* arm = Thing("arm", {5, 0, 0}, ragdoll);
    // The arm is a trigger and the leg is solid, so they would be in contact if they did not share
    // the ragdoll's body.
    Box(arm, false, true);
    Object* leg = Thing("leg", {5, 0, 0}, ragdoll);
    Box(leg, false);
    Frames(1);
    EXPECT_TRUE(journal.lines.empty()) << "colliders on one body are never in contact with each other";
    EXPECT_EQ(arm->GetComponent<Collider>()->AttachedBody(), ragdoll->GetComponent<Rigidbody>());

    // The ragdoll stands at x = 5, so a local x of -5 puts the arm at the world origin, inside the
    // zone, while the leg stays outside.
    arm->SetLocalPosition({-5, 0, 0});
    Frames(1);
    // The zone hears of the arm, the collider it met, and not of the ragdoll. On the other side
    // both the collider's object and the object holding the body are told.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"zone:began arm", "arm:began zone", "ragdoll:began zone"}));
}

TEST_F(PhysicsTest, CallbacksMayBreakOtherContactsMidDispatch) {
    struct Case {
        const char* name;
        std::function<void(Object* mover, Object* second)> act;
        // Both zones meet the mover in the same frame, but the first callback breaks the second
        // contact before it is reported. Nothing may then be heard from "second", neither a
        // beginning nor an ending. When the mover itself is destroyed, "first" still gets the end
        // that matches its beginning.
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"mover destroyed",
         [](Object* m, Object*) { DestroyImmediate(m); },
         {"first:began mover", "first:ended mover"}},
        {"other zone switched off",
         [](Object*, Object* s) { s->GetComponent<Collider>()->SetEnabled(false); },
         {"first:began mover", "mover:began first"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Scenes().DestroyAll();
        journal.Clear();
        Object* first = Thing("first");
        Box(first, true, true);
        Object* second = Thing("second");
        Box(second, true, true);
        // Starts well away from both zones, so the first frame makes no contacts and both begin
        // together after the move.
        Object* mover = Thing("mover", {9, 0, 0});
        Box(mover, true);
        Kinematic(mover, true);
        // Captures the loop's locals by reference, which holds because the action runs in the
        // frames just below.
        first->AddComponent<OnBegan>()->action = [&] { c.act(mover, second); };
        Frames(1);
        mover->SetPosition({});
        Frames(2);
        EXPECT_EQ(journal.lines, c.expected);
    }
}

TEST_F(PhysicsTest, RaycastReportsNearestFirstWithinMaskAndCapacity) {
    // Along the ray, the near faces lie at 1.5 for "masked", 2.5 for both near boxes and 5.5 for
    // "far". "far" is registered first yet must come last, so distance decides before registration
    // does. "nearB" is 0.2 higher but still spans y = 0.
    Object* far = Thing("far", {6, 0, 0});
    Box(far, false);
    Object* nearA = Thing("nearA", {3, 0, 0});
    Box(nearA, false);
    Object* nearB = Thing("nearB", {3, 0.2f, 0});
    Box(nearB, false);
    Object* masked = Thing("masked", {2, 0, 0});
    Box(masked, false, true);
    masked->SetLayer(8);
    Object* around = Thing("around");  // the ray starts inside: 3D rays do not see it
    Box(around, false);
    // All bits set except bit 8, the layer given to "masked".
    const int everythingBut8 = ~(1 << 8);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.Collider->Name(), "masked");
    ASSERT_TRUE(Physics::Raycast({}, {1, 0, 0}, hit, 100, -1, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.Collider->Name(), "nearA") << "triggers can be left out";
    // The direction has length 2, yet the distance below is 2.5 and not 1.25: directions are
    // normalised, so distances are in world units.
    ASSERT_TRUE(Physics::Raycast({}, {2, 0, 0}, hit, 100, everythingBut8));
    EXPECT_EQ(hit.Collider->Name(), "nearA") << "a tie goes to the collider registered first";
    EXPECT_FLOAT_EQ(hit.Distance, 2.5f);
    EXPECT_EQ(hit.Point, Vector3(2.5f, 0, 0));
    EXPECT_EQ(hit.Normal, Vector3(-1, 0, 0));
    EXPECT_FALSE(Physics::Raycast({}, {1, 0, 0}, 2.4f, everythingBut8)) << "beyond maxDistance";

    RaycastHit buffer[4];
    // Marker values that no hit could produce, to show which entries were left untouched.
    buffer[2].Distance = buffer[3].Distance = -7;
    ASSERT_EQ(Physics::RaycastNonAlloc({}, {1, 0, 0}, buffer, 2, 100, everythingBut8), 2);
    EXPECT_EQ(buffer[0].Collider->Name(), "nearA");
    EXPECT_EQ(buffer[1].Collider->Name(), "nearB");
    EXPECT_EQ(buffer[2].Distance, -7) << "nothing written past the capacity";
    EXPECT_EQ(Physics::RaycastNonAlloc({}, {1, 0, 0}, buffer, 4, 100, everythingBut8), 3);
    EXPECT_EQ(buffer[2].Collider->Name(), "far");
    // A capacity of zero or less, or a missing buffer, gives no hits instead of an error.
    EXPECT_EQ(Physics::RaycastNonAlloc({}, {1, 0, 0}, buffer, 0), 0);
    EXPECT_EQ(Physics::RaycastNonAlloc({}, {1, 0, 0}, buffer, -3), 0);
    EXPECT_EQ(Physics::RaycastNonAlloc({}, {1, 0, 0}, nullptr, 4), 0);
    EXPECT_EQ(Physics::RaycastNonAlloc({}, {0, 0, 0}, buffer, 4), 0) << "no direction, no 3D hit";
}

TEST_F(PhysicsTest, TwoDRaysHitWhatTheyStartInAndAStillRayFindsWhatContainsIt) {
    Object* big = Thing("big");
    Box(big, true, false, {4, 4, 0});
    Object* small = Thing("small", {1, 0, 0});
    Box(small, true, true);
    Object* beside = Thing("beside", {5, 0, 0});
    Box(beside, true);
    // A 3D box at the start of the ray, which none of the 2D queries may report.
    Object* solid = Thing("solid3D", {1, 0, 0});
    Box(solid, false);

    // The start lies inside both "big", which spans -2 to 2, and "small", which spans 0.5 to 1.5.
    // Both are at distance 0, and the one registered first wins.
    RaycastHit2D hit = Physics2D::Raycast({1, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.Collider->Name(), "big");
    EXPECT_EQ(hit.Distance, 0);
    EXPECT_EQ(hit.Point, Vector2(1, 0));

    RaycastHit2D hits[3];
    ASSERT_EQ(Physics2D::RaycastNonAlloc({1, 0}, {1, 0}, hits, 3, 10), 3);
    EXPECT_EQ(hits[0].Collider->Name(), "big");
    EXPECT_EQ(hits[1].Collider->Name(), "small");
    EXPECT_EQ(hits[2].Collider->Name(), "beside");
    // The near face of "beside" is at 4.5 and the ray starts at 1.
    EXPECT_FLOAT_EQ(hits[2].Distance, 3.5f);
    EXPECT_EQ(hits[2].Normal, Vector2(-1, 0));

    // The GUI's touch test: a ray straight into the screen has no x-y direction.
    ASSERT_EQ(Physics2D::RaycastNonAlloc({1.2f, 0.1f}, {0, 0}, hits, 3, 100), 2);
    EXPECT_EQ(hits[0].Collider->Name(), "big");
    EXPECT_EQ(hits[1].Collider->Name(), "small");
    EXPECT_EQ(Physics2D::RaycastNonAlloc({1.2f, 0.1f}, {0, 0}, hits, 1, 100), 1);
    // The point (5.5, 0.5) is exactly the box's upper right corner.
    EXPECT_EQ(Physics2D::OverlapPoint({5.5f, 0.5f})->Name(), "beside") << "edges belong to the box";

    // A static setting shared by all 2D queries, so it is put back below. Without triggers "small"
    // drops out and "big" remains.
    Physics2D::QueriesHitTriggers = false;
    EXPECT_EQ(Physics2D::RaycastNonAlloc({1.2f, 0.1f}, {0, 0}, hits, 3, 100), 1);
    Physics2D::QueriesHitTriggers = true;
}

TEST_F(PhysicsTest, OverlapsUseTrueSpheresAndIgnoreTouching) {
    Object* corner = Thing("corner", {1.5f, 1.5f, 0});  // nearest point (1, 1, 0), about 1.414 away
    Box(corner, false);
    Object* ball = Thing("ball", {3, 0, 0});
    ball->AddComponent<SphereCollider>()->Radius = 0.5f;
    struct Case {
        float radius;
        std::vector<std::string> found;
    };
    // The corner box is about 1.414 away, so a radius of 1.3 misses it and 1.5 reaches it. The
    // ball's surface starts at 3 - 0.5 = 2.5, so a radius of 2.5 just touches, which does not
    // count, and 2.6 overlaps.
    const std::vector<Case> cases = {
        {1.3f, {}},  // the sphere's box reaches the corner box, the sphere does not
        {1.5f, {"corner"}},
        {2.5f, {"corner"}},  // touches the ball
        {2.6f, {"corner", "ball"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        Collider* found[4] = {};
        int n = Physics::OverlapSphereNonAlloc({}, c.radius, found, 4);
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i)
            names.push_back(found[i]->Name());
        EXPECT_EQ(names, c.found);
    }
    Collider* one[1];
    // The box here is given by its half size: with 1 it ends exactly at the corner box's face, and
    // with 1.1 it overlaps by 0.1.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, {1, 1, 1}, one, 1), 0)
        << "faces touching the corner box";
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, {1.1f, 1.1f, 1}, one, 1), 1);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_FLOAT_EQ(hit.Distance, 2.5f) << "a ray meets the sphere's surface";
    EXPECT_FALSE(Physics::Raycast({0, 0.6f, 0}, {1, 0, 0}, hit)) << "passes above the sphere, inside its box";
}

TEST_F(PhysicsTest, TurnedOverlapBoxTestsTheTurnedShape) {
    Object* block = Thing("block", {1.25f, 1.25f, 0});
    Box(block, true);
    // The 2D box is given by its full size. Unturned it reaches 1 and the block starts at 0.75, so
    // they overlap. Turned by 45 degrees it covers |x| + |y| up to 1.414, while the block's
    // nearest corner has a sum of 1.5.
    EXPECT_NE(Physics2D::OverlapBox({0, 0}, {2, 2}, 0), nullptr);
    EXPECT_EQ(Physics2D::OverlapBox({0, 0}, {2, 2}, 45), nullptr)
        << "the diamond's tip stops short of the block";
    // Along the diagonal the bar reaches 1.5, and the block's nearest corner is about 1.06 away.
    EXPECT_NE(Physics2D::OverlapBox({0, 0}, {3, 0.5f}, 45), nullptr)
        << "a thin bar along the diagonal reaches it";
}

TEST_F(PhysicsTest, BoundsFollowRotationScaleAndParents) {
    Object* parent = Make("parent");
    parent->SetPosition({10, -3, 2});
    // Uneven scale on the parent and rotation on the child together skew the box, so its bounds
    // cannot be had by scaling and turning the size alone.
    parent->SetLocalScale({2, 1, 1});
    Object* child = Make("child", parent);
    child->SetLocalPosition({1, 1, 0});
    child->SetLocalEulerAngles({0, 0, 30});
    auto* box = child->AddComponent<BoxCollider>();
    box->Center = {0.5f, 0, 0};
    box->Size = {1, 2, 3};
    // Starts as a single real corner, so that the origin does not slip into the expected bounds.
    // With centre 0.5 and size 1 the local x runs from 0 to 1; y runs to 1 and z to 1.5 on either
    // side.
    Bounds expected =
        Bounds::FromMinMax(child->TransformPoint({0, -1, -1.5f}), child->TransformPoint({0, -1, -1.5f}));
    for (float x : {0.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.5f, 1.5f})
                expected.Encapsulate(child->TransformPoint({x, y, z}));
    Bounds b = box->GetBounds();
    auto axis = [](const Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); };
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(axis(b.Min(), i), axis(expected.Min(), i), 1e-4f);
        EXPECT_NEAR(axis(b.Max(), i), axis(expected.Max(), i), 1e-4f);
    }

    auto* flat = child->AddComponent<BoxCollider2D>();
    Bounds f = flat->GetBounds();
    // A 2D collider has no depth, but its bounds sit at the object's own world z.
    EXPECT_EQ(f.Extents.z, 0);
    EXPECT_FLOAT_EQ(f.Center.z, child->Position().z);
}

TEST_F(PhysicsTest, QueriesFollowMovesAndEdits) {
    Object* section = Make("section");
    Object* block = Thing("block", {}, section);
    auto* box = static_cast<BoxCollider2D*>(Box(block, true));
    box->Size = {3, 1};
    // No frame and no sync since the collider was added and resized; x = 1.4 is inside only with
    // the new width of 3.
    EXPECT_EQ(Physics2D::OverlapPoint({1.4f, 0}), box) << "configured right after it was added";

    section->SetPosition({10, 0, 0});
    Frames(1);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr) << "moving a parent moves the collider";
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), box);

    box->Size = {5, 1};
    // Brings an edit made between frames into the queries without running a frame. With width 5
    // the box now reaches 12.5.
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({12, 0}), box) << "size edits count";

    block->SetParent(nullptr);
    block->SetPosition({-50, 0, 0});
    // With this on, the query needs neither a frame nor an explicit sync after the move. The box
    // spans -52.5 to -47.5.
    PhysicsSystem::Get().AutoSyncTransforms = true;
    EXPECT_EQ(Physics2D::OverlapPoint({-51, 0}), box) << "every query syncs";
    // Off again, so the last check shows that disabling takes effect without any sync.
    PhysicsSystem::Get().AutoSyncTransforms = false;

    box->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({-51, 0}), nullptr) << "switching off counts at once";
}

TEST_F(PhysicsTest, CollidersFollowTheirAncestors) {
    Object* world = Make("world");
    Object* sectionA = Make("A", world);
    Object* sectionB = Make("B", world);
    sectionB->SetLocalPosition({0, -10, 0});
    Object* block = Make("block", sectionA);
    Collider* box = Box(block, true);
    Frames(1);
    world->SetPosition({100, 0, 0});
    Frames(1);
    EXPECT_EQ(Physics2D::OverlapPoint({100, 0}), box) << "a grandparent moved";

    // The local position is kept, so the block jumps to its new parent's place at (100, -10). The
    // query right after it runs without a frame in between.
    block->SetParent(sectionB, false);
    EXPECT_EQ(Physics2D::OverlapPoint({100, -10}), box) << "a new parent counts at once";

    // The former parent goes away after the block has left it. A collider that still followed its
    // old chain of ancestors would now be reading a destroyed object.
    DestroyImmediate(sectionA);
    Frames(1);
    for (int i = 0; i < 20; ++i)
        Make("filler");  // new objects may take the freed memory
    // Moves the current parent out of "world", so the block's place must follow a chain that has
    // changed twice since the collider was made.
    sectionB->SetParent(nullptr);
    sectionB->SetPosition({});
    Frames(1);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({100, -10}), nullptr);
}

// A collider hears of its object's moves through the transform's change notice, which comes at the
// first change after the world transform was last read: moves between reads by others, moves back,
// and moves of a parent the collider's own object never saw must all count.
TEST_F(PhysicsTest, CollidersSeeEveryMoveWhoeverReadsTheTransform) {
    using Act = std::function<void(Object*, Object*)>;
    struct Case {
        const char* name;
        // Called with the section, which is the parent, and then the block.
        Act act;
        float x;  // where the block is found the next frame
    };
    // The discarded Position calls matter: reading the transform makes the next change send a new
    // notice. In the third case the local offset of 1 and the parent's 6 add up to 7; in the last
    // the block sits at its new parent's origin, 20.
    const Case cases[] = {
        {"moved twice, read between", Act([](Object* s, Object* b) {
             b->SetPosition({5, 0, 0});
             (void)b->Position();
             b->SetPosition({9, 0, 0});
         }),
         9},
        {"moved away and back", Act([](Object* s, Object* b) {
             b->SetPosition({5, 0, 0});
             (void)b->Position();
             b->SetPosition({0, 0, 0});
         }),
         0},
        {"parent moved after the block moved", Act([](Object* s, Object* b) {
             b->SetLocalPosition({1, 0, 0});
             s->SetPosition({6, 0, 0});
         }),
         7},
        {"parent read, then moved", Act([](Object* s, Object* b) {
             (void)s->Position();
             s->SetPosition({-4, 0, 0});
         }),
         -4},
        {"new parent elsewhere, local kept", Act([this](Object* s, Object* b) {
             Object* other = Make("other");
             other->SetPosition({20, 0, 0});
             (void)other->Position();
             b->SetParent(other, false);
         }),
         20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* section = Make("section");
        Object* block = Make("block", section);
        // Half a unit wide, so the box cannot cover both the old and the new place; the shortest
        // real move here is 4.
        Collider* box = Box(block, true, false, {0.5f, 0.5f, 1});
        Frames(2);
        ASSERT_EQ(Physics2D::OverlapPoint({0, 0}), box);
        c.act(section, block);
        Frames(1);
        EXPECT_EQ(Physics2D::OverlapPoint({c.x, 0}), box);
        // The case that moves back ends where it began, so there is no old place that should be
        // empty.
        if (c.x != 0) EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
        // And the next move after the sync counts too.
        block->SetPosition({c.x, 30, 0});
        Frames(1);
        EXPECT_EQ(Physics2D::OverlapPoint({c.x, 30}), box);
        DestroyImmediate(block->Parent());  // the other parent, or the section
        DestroyImmediate(section);
        Frames(1);
    }
}

TEST_F(PhysicsTest, ABodyArrivingOrLeavingStartsOrEndsContacts) {
    Object* zone = Thing("zone");
    Box(zone, false, true);
    Object* crate = Thing("crate");
    Box(crate, false);
    Frames(1);
    // The two overlap and one is a trigger, but with no body on either side no contact is made.
    EXPECT_TRUE(journal.lines.empty());
    auto* body = crate->AddComponent<Rigidbody>();
    body->IsKinematic = true;
    Frames(1);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"zone:began crate", "crate:began zone"}));
    journal.Clear();
    // Only the body goes, and both colliders stay, so both objects are still told that the contact
    // ended.
    DestroyImmediate(body);
    Frames(1);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"zone:ended crate", "crate:ended zone"}));
}

// The grid must answer exactly what testing every collider would.
TEST_F(PhysicsTest, BroadPhaseAgreesWithTestingEveryCollider) {
    // A fixed seed makes a failing query come back on the next run under the same number.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> place(-40, 40), size(0.1f, 3), huge(20, 300), unit(-1, 1);
    std::vector<Collider*> all;
    for (int i = 0; i < 600; ++i) {
        Object* o = Make("c" + std::to_string(i));
        o->SetPosition({place(rng), place(rng), 0});
        // One box in fifty, 12 of the 600, is far larger than the rest, so both small and very
        // large colliders are looked up.
        float w = i % 50 == 0 ? huge(rng) : size(rng), h = i % 50 == 0 ? huge(rng) : size(rng);
        all.push_back(Box(o, true, false, {w, h, 0}));
    }
    // Clips the ray against the box one axis at a time and keeps the stretch that is inside on
    // both. `enter` starts at 0, so a ray starting inside hits at distance 0. For a box from 2 to
    // 4, a ray from 0 going right gets 2 and 4, a hit at 2; going left it gets -4 and -2, so it
    // leaves before it enters and misses.
    auto slab = [](const Bounds& b, Vector2 o, Vector2 d, float& t) {
        float enter = 0, leave = Mathf::Infinity;
        const float lo[2] = {b.Min().x, b.Min().y}, hi[2] = {b.Max().x, b.Max().y}, oo[2] = {o.x, o.y},
                    dd[2] = {d.x, d.y};
        for (int a = 0; a < 2; ++a) {
            // A ray parallel to this axis would divide by zero. It can hit only if it already lies
            // between the two sides, edges included.
            if (dd[a] == 0) {
                if (oo[a] < lo[a] || oo[a] > hi[a]) return false;
                continue;
            }
            float t1 = (lo[a] - oo[a]) / dd[a], t2 = (hi[a] - oo[a]) / dd[a];
            enter = std::max(enter, std::min(t1, t2));
            leave = std::min(leave, std::max(t1, t2));
        }
        t = enter;
        return enter <= leave;
    };
    for (int q = 0; q < 300; ++q) {
        SCOPED_TRACE(q);
        Vector2 o{place(rng) * 1.5f, place(rng) * 1.5f};
        Vector2 d = Vector2{unit(rng), unit(rng)}.Normalized();
        // Each third query is unlimited; the others end at a random distance of up to 40.
        float reach = q % 3 == 0 ? Mathf::Infinity : std::fabs(place(rng));
        std::vector<std::pair<float, Collider*>> expected;
        for (Collider* c : all) {
            float t;
            if (slab(c->GetBounds(), o, d, t) && t <= reach) expected.emplace_back(t, c);
        }
        // Stable, so boxes at the same distance, such as several that contain the start, stay in
        // the order they were made.
        std::stable_sort(expected.begin(), expected.end(),
                         [](auto& x, auto& y) { return x.first < y.first; });
        // Larger than the 600 boxes, so capacity cannot cut a result short.
        RaycastHit2D hits[700];
        int n = Physics2D::RaycastNonAlloc(o, d, hits, 700, reach);
        ASSERT_EQ(n, static_cast<int>(expected.size()));
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(hits[i].Distance, expected[i].first, 1e-3f);
        RaycastHit2D nearest = Physics2D::Raycast(o, d, reach);
        // The single-hit query must choose the same collider as the first entry of the full list,
        // ties included.
        EXPECT_EQ(nearest.Collider, n ? hits[0].Collider : nullptr);

        Bounds area({o.x, o.y, 0}, {std::fabs(place(rng)), std::fabs(place(rng)), 0});
        std::vector<Collider*> inside;
        for (Collider* c : all) {
            Bounds b = c->GetBounds();
            // Strict comparisons, because boxes that merely touch do not overlap.
            if (b.Min().x < area.Max().x && area.Min().x < b.Max().x && b.Min().y < area.Max().y &&
                area.Min().y < b.Max().y)
                inside.push_back(c);
        }
        // Sized for the largest possible answer and then cut to the number found. The comparison
        // below includes order, so overlaps must come back in the order the colliders were made.
        std::vector<Collider*> found(all.size());
        found.resize(Physics2D::OverlapBoxNonAlloc(o, area.Size().XY(), 0, found.data(),
                                                   static_cast<int>(found.size())));
        EXPECT_EQ(found, inside);
    }
}

TEST_F(PhysicsTest, BodiesFallByTheStepsTheyAreGiven) {
    struct Case {
        const char* name;
        bool flat;
        float timeScale;
        bool kinematic;
        bool falls;
    };
    const std::vector<Case> cases = {
        {"3D", false, 1, false, true},
        {"2D", true, 1, false, true},
        {"3D frozen time", false, 0, false, false},
        {"2D frozen time", true, 0, false, false},
        {"3D kinematic", false, 1, true, false},
        {"2D kinematic", true, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Scenes().DestroyAll();
        // A static setting, put back to 1 at the end of each round so that it does not slow the
        // next test.
        Time::SetTimeScale(c.timeScale);
        Object* o = Make("body");
        o->SetPosition({1, 100, 5});
        if (c.flat)
            o->AddComponent<Rigidbody2D>()->SetIsKinematic(c.kinematic);
        else
            o->AddComponent<Rigidbody>()->IsKinematic = c.kinematic;
        // Counted as a difference, so steps taken earlier do not matter.
        const long long before = Time::PhysicsStepCount();
        Frames(60);
        const double n = static_cast<double>(Time::PhysicsStepCount() - before), dt = Time::FixedDeltaTime();
        // With time frozen no step runs at all, as opposed to steps of zero length.
        EXPECT_EQ(n, c.timeScale > 0 ? 60 : 0);
        // Velocity first, then position, each step: y = y0 - g dt^2 n(n+1)/2, close to y0 - g t^2 / 2.
        const double fall = c.falls ? 9.81 * dt * dt * n * (n + 1) / 2 : 0;
        EXPECT_NEAR(o->Position().y, 100 - fall, 1e-3);
        if (c.falls) {
            EXPECT_NEAR(o->Position().y, 100 - 9.81 / 2, 9.81 * dt);
        }
        EXPECT_EQ(o->Position().x, 1);
        EXPECT_EQ(o->Position().z, 5);
        Time::SetTimeScale(1);
    }
}

TEST_F(PhysicsTest, ForcesMovesAndSpin) {
    Object* o = Make("body");
    auto* body = o->AddComponent<Rigidbody>();
    body->UseGravity = false;
    body->Mass = 2;
    const float dt = Time::FixedDeltaTime();
    struct Case {
        ForceMode mode;
        float expected;
    };
    // With mass 2, a force of 10 accelerates by 5 for one step, and an impulse of 10 changes the
    // velocity by 5 at once. The other two modes ignore the mass and use 10 as it is.
    for (const Case& c : std::vector<Case>{{ForceMode::Force, 5 * dt},
                                           {ForceMode::Acceleration, 10 * dt},
                                           {ForceMode::Impulse, 5},
                                           {ForceMode::VelocityChange, 10}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        body->Velocity = {};
        body->AddForce({10, 0, 0}, c.mode);
        Frames(1);
        EXPECT_NEAR(body->Velocity.x, c.expected, 1e-5f);
        // No force is added for this frame, so any further change would mean that the old one had
        // been kept.
        Frames(1);
        EXPECT_NEAR(body->Velocity.x, c.expected, 1e-5f) << "a force lasts one step";
    }

    body->Velocity = {};
    body->IsKinematic = true;
    const Vector3 before = o->Position();
    body->MovePosition({3, 4, 5});
    // MovePosition only notes the target; the next physics step carries it out.
    EXPECT_EQ(o->Position(), before) << "not before the step";
    Frames(1);
    EXPECT_EQ(o->Position(), Vector3(3, 4, 5));

    body->IsKinematic = false;
    // Drag would slow the spin and leave it short of the expected angle.
    body->AngularDrag = 0;
    o->SetRotation(Quaternion::Identity());
    // In degrees per second, so 60 frames, one second, turn the body by 90 degrees.
    body->AngularVelocity = {0, 0, 90};
    Frames(60);
    EXPECT_NEAR(Quaternion::Angle(o->Rotation(), Quaternion::Euler(0, 0, 90)), 0, 0.1f);
}

TEST_F(PhysicsTest, NestedBodiesEachKeepTheirOwnMotion) {
    Object* torso = Make("torso");
    torso->AddComponent<Rigidbody>();
    // The arm is a child and also has a body of its own, so it could move twice: once with its
    // parent's transform and once by its own fall.
    Object* arm = Make("arm", torso);
    arm->SetLocalPosition({1, 0, 0});
    arm->AddComponent<Rigidbody>()->Velocity = {0, 0, 2};
    Frames(30);
    EXPECT_NEAR(arm->Position().y, torso->Position().y, 1e-4f)
        << "the arm falls once, not with its parent on top";
    // Its own velocity still counts: 2 units a second for 30 frames, half a second, is 1.
    EXPECT_NEAR(arm->Position().z, 1.0f, 1e-4f);
}

}  // namespace
