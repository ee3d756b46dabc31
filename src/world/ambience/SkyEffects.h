#pragma once
// The sky and the weather: birds that cross by day, clouds kept around the view, a layer that shows
// with one keyframe of the day cycle, and the rain switch.

#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
class Object;
}  // namespace engine

namespace game {

// Every 1.5 s of game time, by day, one idle flight of Animations starts at a random height around
// the camera; flights that have ended are switched off.
class Birds : public engine::Component {
public:
    static constexpr float Interval = 1.5f;
    static constexpr float HeightSpread = 10;

    std::vector<engine::Ref<engine::LegacyAnimation>> Animations;

    void OnStarted() override;

private:
    engine::Routine Fly();
};

// Keeps cloud particles around the view: past the right edge by Margin they die, above the top by
// Margin they wrap to as far below the bottom.
class CloudParticles : public engine::Component {
public:
    static constexpr int MaxParticles = 1000;

    float Margin = 4;
    engine::Ref<engine::ParticleSystem> ParticleSystem;

    void OnStarted() override;
    void OnTick() override;
    // The step itself, against the view edges in world units.
    void Wrap(float right, float top, float bottom);
};

// Shows its renderer with keyframe Keyframe of the day cycle, faded by how much of it is showing.
class DayCycleAlpha : public engine::Component {
public:
    engine::Ref<engine::Renderer> Renderer;
    engine::AnimationCurve Curve;
    int Keyframe = 0;

    void OnTick() override;
};

// Switches every lightning and the rain off, then the rain on when there is one.
class RandomLightning : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> Lightnings;
    engine::Ref<engine::Object> Rain;

    void OnStarted() override { Random(); }
    void Random();
};

}  // namespace game
