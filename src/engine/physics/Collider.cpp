/*
 * Ties a collider to the physics system and works out its world shape. Activation registers it;
 * later callbacks are passed on only while the system pointer is set. Shapes are computed afresh
 * from the owner's transform at each call.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Affine.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Bounds Collider::GetBounds() const {
    return WorldShape().Box;
}

ColliderShape Collider::WorldShape() const {
    return ShapeIn(Owner().LocalToWorld());
}

// Walks from the own object towards the root. A disabled body or one of the other kind does not
// end the search, so a parent's body can still be found.
PhysicsBody* Collider::AttachedBody() const {
    const bool flat = Is2D();
    for (const Object* o = &Owner(); o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            auto* body = dynamic_cast<PhysicsBody*>(c.get());
            if (body && body->Is2D() == flat && body->IsActiveAndEnabled()) return body;
        }
    }
    return nullptr;
}

Rigidbody* Collider::AttachedRigidbody() const {
    return dynamic_cast<Rigidbody*>(AttachedBody());
}

Rigidbody2D* Collider::AttachedRigidbody2D() const {
    return dynamic_cast<Rigidbody2D*>(AttachedBody());
}

void Collider::OnActivated() {
    PhysicsSystem::Get().Register(*this);
}

void Collider::OnDeactivated() {
    // The pointer is null when the collider is not registered, and there is then nothing to leave.
    if (system) system->Unregister(*this);
}

void Collider::OnDestroyed() {
    if (system) system->Unregister(*this);
}

void Collider::OnParentChanged() {
    if (system) system->Reparented(*this);
}

void Collider::OnWorldTransformChanged() {
    if (system) system->TransformChanged(*this);
}

}  // namespace engine
