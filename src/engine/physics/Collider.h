#pragma once
// Base of every collider, 2D and 3D. A collider takes part in queries and trigger contacts while it is
// enabled and its object is active in the hierarchy: it joins the physics system when it activates and
// leaves it when it deactivates or is destroyed (subclasses that override those moments, or
// OnParentChanged, call the base).

#include <array>
#include <cstdint>

#include "engine/core/Bounds.h"
#include "engine/scene/Component.h"

namespace engine {

struct Affine;
class PhysicsBody;
class PhysicsSystem;
class Rigidbody;
class Rigidbody2D;

// What the queries test in world space: the collider's axis-aligned box, or a true sphere.
struct ColliderShape {
    enum class Kind : uint8_t { Box, Sphere };
    Kind ShapeKind = Kind::Box;
    Bounds Box;  // for a sphere, the box around it
    Vector3 SphereCenter;
    float SphereRadius = 0;
};

class Collider : public Component {
public:
    // Triggers report contacts; at least one collider of a contact pair must be a trigger.
    bool IsTrigger = false;

    virtual bool Is2D() const = 0;
    // World-space axis-aligned box, from the object's transform as it is now. A rotated box gives the
    // box around its rotated corners; a 2D box has no depth and sits at the object's z.
    Bounds GetBounds() const;
    // The world shape as it is now (GetBounds is its Box).
    ColliderShape WorldShape() const;
    // The body this collider moves with: the nearest enabled body of its own kind (Rigidbody for 3D,
    // Rigidbody2D for 2D) on its object or up its parents; null when there is none.
    PhysicsBody* AttachedBody() const;
    Rigidbody* AttachedRigidbody() const;
    Rigidbody2D* AttachedRigidbody2D() const;

    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void OnParentChanged() override;
    void OnWorldTransformChanged() override;

protected:
    // The collider's own settings, compared by the system to notice edits of the public fields.
    using ShapeKey = std::array<float, 7>;
    virtual ShapeKey Key() const = 0;
    // The shape in world space for the given local-to-world transform of the object.
    virtual ColliderShape ShapeIn(const Affine& world) const = 0;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system = nullptr;  // set while registered
    int slot = -1;
};

}  // namespace engine
