#pragma once
// The chasing dragon's recipe: the body drawn as on the title screen, its sounds and effects, and the
// clips whose events time its wake, landing, fire and take-off.

#include <memory>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Prefab.h"

namespace engine {
class AudioClip;
class AudioSource;
class Object;
}  // namespace engine

namespace game {

// A sound of the world (the world's volume and pitch apply) on a child of parent named name.
engine::AudioSource* AddWorldSound(engine::Object* parent, const char* name,
                                   std::shared_ptr<engine::AudioClip> clip, float volume = 1,
                                   bool loop = false);

// When the dragon's perch clip breathes fire (seconds after the landing starts); it holds the perch
// from 0.5 s to 8 s.
inline constexpr float DragonFireTimes[] = {1.8f, 4.3f, 6.8f};

engine::ControllerRef DragonController();
engine::PrefabRef DragonPrefab();

}  // namespace game
