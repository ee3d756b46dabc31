/*
 * Checks that world positions, scales and directions stay right when an object or something above
 * it changes after they were first read. Each case builds a chain of root, mid and leaf, reads the
 * leaf once, applies one change and compares the leaf with a newly built copy of its chain. The
 * copy takes over local values only, so its world values cannot carry anything stale from before
 * the change.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TransformTest : public testsupport::EngineTest {
protected:
    // A fresh chain with the same local values as leaf and its parents, read for the first time.
    Object* Rebuild(const Object* leaf) {
        // The recursion copies the topmost ancestor first and ends at the null parent above it, so
        // each copy is made under the copy of its own parent. It follows the parents as they are
        // now, including any reparenting by the case.
        if (!leaf) return nullptr;
        Object* copy = Make(leaf->Name() + " copy", Rebuild(leaf->Parent()));
        copy->SetLocalPosition(leaf->LocalPosition());
        copy->SetLocalRotation(leaf->LocalRotation());
        copy->SetLocalScale(leaf->LocalScale());
        return copy;
    }

    // The point has three different coordinates, so swapped axes or a wrong scale on one of them
    // would show. Up and Forward check the rotation apart from position and scale.
    static void ExpectSameWorld(const Object& a, const Object& b) {
        auto near = [](const Vector3& x, const Vector3& y) {
            EXPECT_NEAR(x.x, y.x, 1e-4f);
            EXPECT_NEAR(x.y, y.y, 1e-4f);
            EXPECT_NEAR(x.z, y.z, 1e-4f);
        };
        near(a.Position(), b.Position());
        near(a.LossyScale(), b.LossyScale());
        near(a.TransformPoint({1, 2, 3}), b.TransformPoint({1, 2, 3}));
        near(a.Up(), b.Up());
        near(a.Forward(), b.Forward());
    }
};

// The world values are kept between reads: every change to the object or anything above it must show
// in the next read, exactly as in a chain that never had any kept.
TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeUpTheChain) {
    struct Case {
        const char* change;
        std::function<void(Object& root, Object& mid, Object& leaf, Object& other)> apply;
    } cases[] = {
        {"root moved",
         [](Object& r, Object&, Object&, Object&) {
             r.SetLocalPosition({5, -7, 1});
         }},
        {"root turned",
         [](Object& r, Object&, Object&, Object&) {
             r.SetLocalEulerAngles({0, 30, 45});
         }},
        {"root scaled",
         [](Object& r, Object&, Object&, Object&) {
             r.SetLocalScale({2, 0.5f, 3});
         }},
        {"root translated",
         [](Object& r, Object&, Object&, Object&) {
             r.Translate({0, -100, 0});
         }},
        {"middle placed in the world",
         [](Object&, Object& m, Object&, Object&) {
             m.SetPosition({-4, 9, 2});
         }},
        {"middle turned in the world",
         [](Object&, Object& m, Object&, Object&) { m.SetRotation(Quaternion::Euler(10, 0, -60)); }},
        {"leaf turned",
         [](Object&, Object&, Object& l, Object&) {
             l.SetLocalEulerAngles({0, 0, 90});
         }},
        {"middle under another parent, local values kept",
         [](Object&, Object& m, Object&, Object& o) { m.SetParent(&o, false); }},
        {"middle under another parent, world values kept",
         [](Object&, Object& m, Object&, Object& o) { m.SetParent(&o, true); }},
        {"middle to the root", [](Object&, Object& m, Object&, Object&) { m.SetParent(nullptr); }},
        {"the new parent moved after the move",
         [](Object&, Object& m, Object&, Object& o) {
             m.SetParent(&o, false);
             // Reading here makes mid keep world values under its new parent. Without a read
             // between the two changes, the move of that parent would have nothing stale to
             // expose.
             m.Position();
             o.SetLocalPosition({0, 50, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Object* root = Make("root");
        root->SetLocalPosition({1, 2, 3});
        root->SetLocalEulerAngles({0, 0, 20});
        Object* mid = Make("mid", root);
        mid->SetLocalPosition({0, -6, 0});
        mid->SetLocalScale({1, 2, 1});
        Object* leaf = Make("leaf", mid);
        leaf->SetLocalPosition({3, 0.5f, 0});
        Object* other = Make("other");
        other->SetLocalPosition({-20, 0, 0});
        other->SetLocalEulerAngles({0, 0, -90});
        // The scale of mid turns the leaf's (3, 0.5, 0) into (3, 1, 0), its position makes that
        // (3, -5, 0), and root's 20 degree turn and offset give about (5.53, -1.67, 3).
        const Vector3 before = leaf->Position();  // the chain's values are kept from here on
        c.apply(*root, *mid, *leaf, *other);
        ExpectSameWorld(*leaf, *Rebuild(leaf));
        // These moves must also leave the leaf where it was, which the copy alone cannot show. The
        // cases are picked by their label, so a reworded label has to be changed here as well.
        if (std::string_view(c.change).find("world values kept") != std::string_view::npos ||
            std::string_view(c.change) == "middle to the root") {
            EXPECT_NEAR(leaf->Position().x, before.x, 1e-4f);
            EXPECT_NEAR(leaf->Position().y, before.y, 1e-4f);
        }
    }
}

}  // namespace
