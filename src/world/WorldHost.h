#pragma once
// What the world, the coins and the breaking code need from the game around them: the game camera
// and the character, the per-level counters they write, the fire template, the mission report of a
// break and the loading screens of the slow-load watchdog. The game object fills it in; until then a
// test or a tool puts one in the scene and moves the camera and the character itself. Without one the
// world never streams and nothing is credited.

#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "game/SceneSingleton.h"

namespace engine {
class Camera;
}

namespace game {

class WorldObject;

class WorldHost : public SceneSingleton<WorldHost> {
public:
    // The follow camera; streaming and culling measure the view through it.
    engine::Ref<engine::Camera> GameCamera;
    // The player's character; the depth count follows its height.
    engine::Ref<WorldObject> Player;
    // The chicken companion, when one follows the character: culling stops above its section.
    engine::Ref<WorldObject> Chicken;
    // A run is under way (the depth count only acts then).
    bool RunStarted = false;

    // Counters of the level, written by the world and the coins.
    int CoinsGrabbed = 0;
    int EnemiesLeftAliveInLevel = 0;
    bool CanShowAdCube = false;

    // Copied onto a burning object's surfaces by the first LightFire.
    engine::PrefabRef ObjectOnFireParticles;

    // Told each time the character completes a level, once the level's enemies left behind are counted
    // (the game credits the level). Unset: nothing.
    std::function<void()> LevelComplete;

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

    bool IsPlayerCharacter(const WorldObject* wo) const;

    // The scene's host, or none; never throws.
    static WorldHost* Find() { return HasInstance() ? GetInstance() : nullptr; }
};

}  // namespace game
