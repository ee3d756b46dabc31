#include "content/BlockKinds.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Object.h"
#include "game/Layer.h"
#include "objects/Breakable.h"
#include "objects/Coin.h"
#include "world/ObjectKinds.h"
#include "world/WorldObject.h"

namespace game {

namespace {

struct BlockRecipe {
    const char* Name;
    std::string_view TemplateId;
    bool Breakable;
    bool Hermetic;
    WorldObjectType Type;
    bool TriggerCollider;  // collected or felt on contact rather than standing in the way
    int Coins;
    bool IsCoin;
};

template <typename T>
engine::Object* BuildBlock(const BlockRecipe& recipe, engine::Object* parent) {
    engine::Object* o = engine::Object::Create(recipe.Name, parent);
    o->SetLayer(recipe.IsCoin ? Layer::Coin() : Layer::Cube());
    auto* box = o->AddComponent<engine::BoxCollider2D>();
    box->IsTrigger = recipe.TriggerCollider;
    auto* wo = o->AddComponent<T>();
    wo->TemplateId = std::string(recipe.TemplateId);
    wo->Hermetic = recipe.Hermetic;
    wo->WorldObjectType = recipe.Type;
    wo->Coins = recipe.Coins;
    if (recipe.Breakable) wo->Breakable = o->AddComponent<game::Breakable>();
    return o;
}

engine::PrefabRef MakeBlock(const BlockRecipe& recipe) {
    if (recipe.IsCoin) {
        return engine::MakePrefab(
            recipe.Name, [recipe](engine::Object* parent) { return BuildBlock<Coin>(recipe, parent); });
    }
    return engine::MakePrefab(
        recipe.Name, [recipe](engine::Object* parent) { return BuildBlock<WorldObject>(recipe, parent); });
}

}  // namespace

void RegisterBlockKinds() {
    static const BlockRecipe recipes[] = {
        {"Cube", BlockIds::Cube, true, true, WorldObjectType::Floor, false, 0, false},
        {"UnbreakableCube", BlockIds::UnbreakableCube, false, true, WorldObjectType::None, false, 0, false},
        {"SideWall", BlockIds::SideWall, false, true, WorldObjectType::None, false, 0, false},
        {"CrackedCube", BlockIds::CrackedCube, true, true, WorldObjectType::CrackedFloor, false, 0, false},
        {"PushCube", BlockIds::PushCube, true, true, WorldObjectType::None, false, 0, false},
        {"CoinCube", BlockIds::CoinCube, true, false, WorldObjectType::Coin, true, 1, true},
        {"GiftCube", BlockIds::GiftCube, true, true, WorldObjectType::None, false, 0, false},
        {"Spike", BlockIds::Spike, true, false, WorldObjectType::Spike, true, 0, false},
    };
    for (const BlockRecipe& recipe : recipes) {
        if (!ObjectKinds::Contains(recipe.Name)) ObjectKinds::Register(MakeBlock(recipe));
    }
}

}  // namespace game
