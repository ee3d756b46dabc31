#pragma once
// The moving platform: it rises and sinks about where it was placed, following its translation curve,
// moves itself in the grid cell by cell and carries a walking object standing on it. A taken cell in
// its way holds it at its last free position until the curve leads it back.

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "objects/PeriodicTranslation.h"
#include "world/Recyclable.h"
#include "world/WorldObject.h"

namespace game {

class MovingCube : public WorldObject, public Recyclable {
public:
    PeriodicTranslation Translation;
    // The block's move in the last physics step.
    engine::Vector3 Delta;

    void OnStarted() override;
    void OnPhysicsTick() override;
    void OnRecycled() override { lastUnstuckPosition = startPosition; }

private:
    // Positions in the frame of the parent the block was built under: crossing into another section
    // gives the block a new parent, the curve stays where it was placed.
    engine::Vector3 WorldPoint(const engine::Vector3& home) const;
    void PlaceAt(const engine::Vector3& home);

    engine::Ref<engine::Object> homeParent;
    engine::Vector3 startPosition;
    engine::Vector3 lastUnstuckPosition;
};

}  // namespace game
