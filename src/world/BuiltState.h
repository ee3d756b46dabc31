#pragma once
// The state a reused copy was built in: every object below its root with its place in the tree,
// transform, on/off state and layer, the on/off state of every component, the grid fields of its grid
// objects. Culled section copies and pooled blocks are put back with it before they are used again,
// so nothing of their last life (broken blocks, moved objects, old fill, coins) comes back with them.
//
// The root's own parent, position and on/off state belong to whoever reuses the copy; its rotation and
// scale are put back with the rest.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "world/Coord.h"

namespace game {

class Breakable;
class WorldObject;

class BuiltState : public engine::Component {
public:
    // The recipe the copy was made from, so that a copy is reused only for its own template.
    std::weak_ptr<const engine::Prefab> Template;

    // Records the copy as it is now; call it on a copy fresh from its recipe.
    void Capture();
    bool Captured() const { return captured; }
    // The object was part of the copy as built (the root counts).
    bool Holds(const engine::Object& o) const;
    // Hands back what the last life added below the root (coins and pooled blocks to the pool, other
    // grid objects destroyed), then puts the recorded state back and lets every Recyclable component
    // forget its last life. False, with nothing put back, when a recorded object is gone or has left
    // the copy: such a copy cannot be reused.
    bool Restore();

private:
    struct ObjectRecord {
        engine::Ref<engine::Object> Object;
        engine::Ref<engine::Object> Parent;
        engine::Vector3 Position;
        engine::Quaternion Rotation;
        engine::Vector3 Scale;
        int Layer = 0;
        bool Active = true;
    };
    struct ComponentRecord {
        engine::Ref<engine::Component> Component;
        bool Enabled = true;
    };
    struct GridRecord {
        engine::Ref<WorldObject> Object;
        game::Coord Coord;
        int Coins = 0;
        bool Disarmed = false;
        bool Hermetic = false;
        bool Slippery = false;
        bool Outleft = false;
        bool Outright = false;
    };

    void Record(engine::Object& o, bool isRoot);
    void ReleaseExtras(engine::Object& o);
    static void ReleaseExtra(engine::Object& o);

    std::vector<ObjectRecord> objects;
    std::vector<ComponentRecord> components;
    std::vector<GridRecord> grid;
    std::vector<engine::Ref<Breakable>> breakables;
    // Instance ids of the recorded objects, sorted, for Holds.
    std::vector<int> ids;
    engine::Quaternion rootRotation;
    engine::Vector3 rootScale = engine::Vector3::One();
    bool captured = false;
};

}  // namespace game
