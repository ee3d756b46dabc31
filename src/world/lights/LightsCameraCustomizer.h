#pragma once
// The light camera's set-up from the day cycle in use: both light maps at once where the machine draws
// into several targets at a time, else the light map alone. Two debug views show the maps on a quad.

#include "engine/scene/Component.h"
#include "world/PropertyCustomizer.h"

namespace game {

class LightsCameraCustomizer : public PropertyCustomizer {
public:
    void Apply() override;
};

class DebugLightMap : public engine::Component {
public:
    void OnTick() override;
};

class DebugLightDirMap : public engine::Component {
public:
    void OnTick() override;
};

}  // namespace game
