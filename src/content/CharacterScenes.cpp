#include "content/CharacterScenes.h"

#include <map>
#include <string>
#include <vector>

#include "content/DiggerAnimations.h"
#include "content/DiggerPrefab.h"
#include "content/looks/CharacterLooks.h"
#include "engine/anim/Animator.h"
#include "engine/loop/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "flow/Game.h"
#include "player/Characters.h"
#include "player/Digger.h"

namespace game {

namespace {

constexpr float ToolDepth = 0.01f;

// What sets the characters apart in play: each one brings an item of its own.
std::vector<std::string> BuiltInItemsOf(const std::string& scene) {
    if (scene == "miner") return {"HardBoots"};
    if (scene == "robot") return {"Armor"};
    if (scene == "viking") return {"HeavyBoots"};
    if (scene == "knight") return {"Armor"};
    if (scene == "astronaut") return {"Parachute"};
    if (scene == "pirate") return {"HardBoots"};
    if (scene == "cook") return {"FireWeapon"};
    return {};
}

void BuildCharacter(const std::string& scene) {
    engine::Object* root = engine::Instantiate(DiggerPrefab());
    root->SetName(scene);
    if (auto* digger = root->GetComponent<Digger>()) digger->BuiltInItems = BuiltInItemsOf(scene);
    // The model carries the animator; the look is drawn on it and its "Hammer".
    if (engine::Object* model = root->Find("Model")) {
        AddCharacterLooks(model, CharacterStyles::ForName(scene));
        if (auto* animator = model->GetComponent<engine::Animator>())
            animator->SetController(DiggerAnimations::ControllerFor(scene));
    }
}

}  // namespace

engine::PrefabRef CharacterFigure(const std::string& scene) {
    static std::map<std::string, engine::PrefabRef> figures;
    engine::PrefabRef& figure = figures[scene];
    if (!figure) {
        figure = engine::MakePrefab(scene, [scene](engine::Object* parent) {
            engine::Object* root = engine::Object::Create(scene, parent);
            engine::Object* model = engine::Object::Create("Model", root);
            const CharacterLook look = AddCharacterLooks(model, CharacterStyles::ForName(scene));
            // Among the screens' shapes, in front of its plate by depth alone: a sorting order would
            // draw the tool over every screen and the body under the plate's lifted picture. The
            // tool stands a hair in front of the body instead.
            for (auto* sprite : root->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
                sprite->SetSortingLayer(0);
                sprite->SetSortingOrder(0);
            }
            if (engine::Object* tool = look.Hammer)
                tool->SetLocalPosition(tool->LocalPosition() - engine::Vector3{0, 0, ToolDepth});
            model->AddComponent<engine::Animator>()->SetController(DiggerAnimations::ControllerFor(scene));
            return root;
        });
    }
    return figure;
}

void RegisterCharacterScenes() {
    engine::SceneManager& scenes = engine::Engine::Current().Scenes();
    for (const Character& character : Characters::List()) {
        const std::string scene = character.Scene;
        scenes.Register(Game::CharacterScenePrefix + scene,
                        [scene](engine::Scene&) { BuildCharacter(scene); });
    }
}

}  // namespace game
