#pragma once
// The daily gift's block, placed by the gift manager in the start area. It shows the icon of the
// day's gift item; the character's blow breaks it and gives the gift (which also starts the run).
// Blows by anything else do nothing. It falls with its walker and strikes what it lands on or is
// blocked by: enemies, coins, push blocks and the character.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "world/WorldObject.h"

namespace engine {
class Material;
class Object;
}  // namespace engine

namespace game {

class GiftCube : public WorldObject {
public:
    engine::Ref<engine::Object> IconParent;
    engine::Vector3 IconScale = engine::Vector3::One();
    // Switched off at the start.
    engine::Ref<engine::Object> Crown;
    // Given to the icon's first renderer when set.
    std::shared_ptr<engine::Material> RuravGiftMaterial;
    // The name of the day's gift item; empty until the block has started.
    std::string Gift;

    void OnStarted() override;

    void OnGrounded() override;
    void OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) override;
    bool OnMoveTo(const engine::Vector3& direction, WorldObject* wo) override;
    // Breaks without a gift.
    void Disarm() override;

    // What the falling block strikes.
    static bool ShouldHit(const WorldObject* wo);
};

}  // namespace game
