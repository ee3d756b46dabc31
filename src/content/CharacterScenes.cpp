#include "content/CharacterScenes.h"

#include <string>
#include <vector>

#include "content/DiggerPrefab.h"
#include "content/looks/CharacterLooks.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "flow/Game.h"
#include "player/Characters.h"
#include "player/Digger.h"

namespace game {

namespace {

// What sets the characters apart in play: each one brings an item of its own.
std::vector<std::string> BuiltInItemsOf(const std::string& scene) {
    if (scene == "miner") return {"HardBoots"};
    if (scene == "robot") return {"Armor"};
    return {};
}

void BuildCharacter(const std::string& scene) {
    engine::Object* root = engine::Instantiate(DiggerPrefab());
    root->SetName(scene);
    if (auto* digger = root->GetComponent<Digger>()) digger->BuiltInItems = BuiltInItemsOf(scene);
    // The model carries the animator; the look is drawn on it and its "Hammer".
    if (engine::Object* model = root->Find("Model"))
        AddCharacterLooks(model, CharacterStyles::ForName(scene));
}

}  // namespace

void RegisterCharacterScenes() {
    engine::SceneManager& scenes = engine::Engine::Current().Scenes();
    for (const Character& character : Characters::List()) {
        const std::string scene = character.Scene;
        scenes.Register(Game::CharacterScenePrefix + scene,
                        [scene](engine::Scene&) { BuildCharacter(scene); });
    }
}

}  // namespace game
