#pragma once
// The barred block: at initialization it shows the light ray of each side only when some tile lies
// within 8 cells on that side.

#include <array>

#include "engine/scene/Ref.h"
#include "world/WorldObject.h"

namespace game {

class BarsCube : public WorldObject {
public:
    // How far each side is scanned for a tile.
    static constexpr int ScanRange = 8;

    // [0] the ray on the left side, [1] the ray on the right side.
    std::array<engine::Ref<engine::Object>, 2> LightRays;
    // Set on templates; the scan range is ScanRange whatever it says.
    int MaxRange = 0;

    // Decides the rays; the base initialization does not run (a bars block has no walker).
    void Initialize() override;
};

}  // namespace game
