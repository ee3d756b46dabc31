#include "content/BlockKinds.h"

#include "content/looks/BlockLooks.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Object.h"
#include "game/Layer.h"
#include "objects/BarsCube.h"
#include "objects/Breakable.h"
#include "objects/Coin.h"
#include "objects/CrackedCube.h"
#include "objects/Spike.h"
#include "world/ObjectKinds.h"
#include "world/WorldObject.h"

namespace game {

namespace {

// Which grid behaviour a kind carries.
enum class Behaviour { Plain, Coin, Cracked, Spike, Bars };

struct BlockRecipe {
    const char* Name;
    std::string_view TemplateId;
    bool Breakable;
    bool Hermetic;
    WorldObjectType Type;
    bool TriggerCollider;  // collected or felt on contact rather than standing in the way
    int Coins;
    Behaviour Kind;
};

template <typename T>
engine::Object* BuildBlock(const BlockRecipe& recipe, engine::Object* parent) {
    engine::Object* o = engine::Object::Create(recipe.Name, parent);
    o->SetLayer(recipe.Kind == Behaviour::Coin ? Layer::Coin() : Layer::Cube());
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

// The cracked floor shakes, creaks and sheds dust while it gives way.
engine::Object* BuildCracked(const BlockRecipe& recipe, engine::Object* parent) {
    engine::Object* o = BuildBlock<CrackedCube>(recipe, parent);
    auto* cracked = o->GetComponent<CrackedCube>();
    engine::Object* audio = engine::Object::Create("CrackingAudio", o);
    cracked->CrackingAudio = audio->AddComponent<engine::AudioSource>();
    engine::Object* dust = engine::Object::Create("CrackingParticles", o);
    auto* particles = dust->AddComponent<engine::ParticleSystem>();
    particles->PlayOnAwake = false;
    particles->Looping = false;
    particles->Duration = 0.5f;
    particles->EmissionEnabled = false;
    particles->Bursts = {{0.0f, 12}};
    cracked->CrackingParticles = particles;
    auto shake = engine::AnimationClip::Builder("Shake")
                     .Length(0.5f)
                     // A wobble about the block's centre: the block stays in its cell.
                     .Curve("", "rotation.z",
                            engine::AnimationCurve{{0, 0}, {0.1f, 4}, {0.2f, -4}, {0.3f, 3}, {0.4f, -2}, {0.5f, 0}})
                     .Done();
    auto* animation = o->AddComponent<engine::LegacyAnimation>();
    animation->AddClip(shake);
    animation->PlayAutomatically = false;
    return o;
}

// Bars show a ray of light on each side that has a tile within reach.
engine::Object* BuildBars(const BlockRecipe& recipe, engine::Object* parent) {
    engine::Object* o = BuildBlock<BarsCube>(recipe, parent);
    auto* bars = o->GetComponent<BarsCube>();
    const char* names[2] = {"RayLeft", "RayRight"};
    for (int side = 0; side < 2; ++side) {
        engine::Object* ray = engine::Object::Create(names[side], o);
        ray->SetLocalPosition({side == 0 ? -0.5f : 0.5f, 0, 0});
        ray->SetActive(false);
        bars->LightRays[side] = ray;
    }
    return o;
}

engine::Object* BuildKind(const BlockRecipe& recipe, engine::Object* parent) {
    switch (recipe.Kind) {
        case Behaviour::Coin: return BuildBlock<Coin>(recipe, parent);
        case Behaviour::Cracked: return BuildCracked(recipe, parent);
        case Behaviour::Spike: return BuildBlock<Spike>(recipe, parent);
        case Behaviour::Bars: return BuildBars(recipe, parent);
        case Behaviour::Plain: break;
    }
    return BuildBlock<WorldObject>(recipe, parent);
}

// The looks come last, so that they can dress what the behaviour made (rays, dust, sounds).
engine::PrefabRef MakeBlock(const BlockRecipe& recipe) {
    return engine::MakePrefab(recipe.Name, [recipe](engine::Object* parent) -> engine::Object* {
        engine::Object* o = BuildKind(recipe, parent);
        AttachBlockLooks(*o, recipe.Name);
        return o;
    });
}

}  // namespace

void RegisterBlockKinds() {
    static const BlockRecipe recipes[] = {
        {"Cube", BlockIds::Cube, true, true, WorldObjectType::Floor, false, 0, Behaviour::Plain},
        {"UnbreakableCube", BlockIds::UnbreakableCube, false, true, WorldObjectType::None, false, 0, Behaviour::Plain},
        {"SideWall", BlockIds::SideWall, false, true, WorldObjectType::None, false, 0, Behaviour::Plain},
        {"CrackedCube", BlockIds::CrackedCube, true, true, WorldObjectType::CrackedFloor, false, 0, Behaviour::Cracked},
        {"PushCube", BlockIds::PushCube, true, true, WorldObjectType::None, false, 0, Behaviour::Plain},
        {"CoinCube", BlockIds::CoinCube, true, false, WorldObjectType::Coin, true, 1, Behaviour::Coin},
        {"GiftCube", BlockIds::GiftCube, true, true, WorldObjectType::None, false, 0, Behaviour::Plain},
        {"Spike", BlockIds::Spike, true, false, WorldObjectType::Spike, true, 0, Behaviour::Spike},
        {"BarsCube", BlockIds::BarsCube, true, true, WorldObjectType::None, false, 0, Behaviour::Bars},
    };
    for (const BlockRecipe& recipe : recipes) {
        if (!ObjectKinds::Contains(recipe.Name)) ObjectKinds::Register(MakeBlock(recipe));
    }
}

}  // namespace game
