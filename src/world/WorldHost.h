#pragma once
// What the world, the coins and the breaking code need from the game around them: the game camera
// and the character they measure against, whether a run is under way, the per-level counters they
// write, the fire template, the mission report of a break, the level's end, the store blocks of a
// placed section and the loading screens of the slow-load watchdog. The game object fills it in;
// until then a test or a tool puts one in the scene and answers for the camera and the character
// itself. Without one the world never streams and nothing is credited.
//
// The questions are asked of their owner each time (the game object holds the character, the
// chicken, the run flag and the camera); the level counters belong to the host, which the world and
// the coins write and the game reads and zeroes.

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "game/MissionType.h"
#include "game/Noise.h"
#include "game/SceneSingleton.h"

namespace engine {
class Camera;
class Object;
}  // namespace engine

namespace game {

class LightsPostProcessor;
class WorldCustomizer;
class WorldObject;

class WorldHost : public SceneSingleton<WorldHost> {
public:
    // The follow camera; streaming and culling measure the view through it. None: no camera.
    std::function<engine::Camera*()> GameCamera = [] { return nullptr; };
    // The player's character; the depth count follows its height. None: no character.
    std::function<WorldObject*()> Player = [] { return nullptr; };
    // The chicken companion, when one follows the character: culling stops above its section.
    std::function<WorldObject*()> Chicken = [] { return nullptr; };
    // A run is under way (the depth count only acts then). Unset: no run.
    std::function<bool()> RunStarted = [] { return false; };

    // Counters of the level, written by the world and the coins.
    int CoinsGrabbed = 0;
    int EnemiesLeftAliveInLevel = 0;
    // Set by the world every 150 m, consumed by the store block.
    bool CanShowAdCube = false;

    // Copied onto a burning object's surfaces by the first LightFire.
    engine::PrefabRef ObjectOnFireParticles;

    // Told each time the character completes a level, once the level's enemies left behind are counted
    // (the game credits the level). Unset: nothing.
    std::function<void()> LevelComplete;
    // Told of each section placed, once it is randomized and before its matrix is made again (its store
    // blocks choose their items). Unset: nothing.
    std::function<void(engine::Object& section)> SectionPlaced;

    // Whether a grid object is the player's character (subclasses included). Unset: it is Player.
    std::function<bool(const WorldObject*)> IsPlayerCharacterTest;
    // Told of every break the player's character makes (the missions count them). Unset: nothing.
    std::function<void(WorldObject&, const engine::Vector3&)> NotifyBreak;

    // The screens the slow-load watchdog uses. Unset ones read as false and do nothing.
    std::function<bool()> GuiReady;
    std::function<bool()> LoadingViewVisible;
    std::function<void()> ShowLoadingView;
    std::function<void()> HideLoadingView;
    std::function<bool()> PauseViewVisible;

    // What the dressing of the world asks: the game object is loaded (Game.Ready), it runs in
    // low-performance mode, the day cycle in use, the noise event that listeners join, and the mission
    // report of a scared or struck pigeon. Unset: not loaded, not low, none, none, nothing.
    std::function<bool()> GameReady;
    std::function<bool()> LowPerformance;
    std::function<WorldCustomizer*()> Customizer;
    // The light camera's post-processing, which renderers of the light pass join. Unset: none.
    std::function<LightsPostProcessor*()> PostProcessor;
    std::function<engine::Event<const Noise&>*()> NoiseEvent;
    std::function<void(MissionType type)> UpdateProgress;

    bool IsPlayerCharacter(const WorldObject* wo) const;
    // The questions above with their unset answers.
    bool IsGameReady() const { return GameReady && GameReady(); }
    bool IsLowPerformance() const { return LowPerformance && LowPerformance(); }
    WorldCustomizer* CurrentCustomizer() const { return Customizer ? Customizer() : nullptr; }

    // The scene's host, or none; never throws.
    static WorldHost* Find() { return HasInstance() ? GetInstance() : nullptr; }
};

}  // namespace game
