/*
 * Assembles the coin from its trigger boxes, value, looks, break effects and sound, wraps that
 * builder in a prefab under the coin's pool key and hands the prefab to the registry of object
 * kinds. The looks come before the breakable part, which needs their model and surfaces to know
 * what to hide and flash.
 */
#include "content/CoinCube.h"

#include "content/BlockKinds.h"
#include "content/BreakEffects.h"
#include "content/Sounds.h"
#include "content/looks/BlockLooks.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "game/Layer.h"
#include "objects/Breakable.h"
#include "objects/Coin.h"
#include "world/ObjectKinds.h"

namespace game {

namespace {

engine::Object* BuildCoin(engine::Object* parent) {
    engine::Object* o = engine::Object::Create(Coin::PoolKey, parent);
    o->SetLayer(Layer::Coin());
    // The grid's own box, and the box the character's body touches.
    o->AddComponent<engine::BoxCollider2D>()->IsTrigger = true;
    auto* touch = o->AddComponent<engine::BoxCollider>();
    touch->IsTrigger = true;
    // Narrower than a cell: the coin reaches 0.4 sideways, and a body 0.8 wide one unit away
    // begins at 0.6, so a gap of 0.2 keeps neighbours apart.
    touch->Size = {0.8f, 0.8f, 1};

    auto* coin = o->AddComponent<Coin>();
    coin->TemplateId = std::string(BlockIds::CoinCube);
    coin->Hermetic = false;
    coin->WorldObjectType = WorldObjectType::Coin;
    coin->Coins = 1;

    const BlockLook look = AddCoinLooks(*o);

    auto* breakable = o->AddComponent<Breakable>();
    coin->Breakable = breakable;
    breakable->DisableOnBreak = {look.Model};
    breakable->FlashOnBreak.assign(look.Surfaces.begin(), look.Surfaces.end());
    breakable->FlashRamp = WhiteFlashRamp();
    breakable->FlashFrames = 1;
    AddBreakEffects(*breakable, BreakStyleOf("CoinCube"), false);
    auto* audio = o->AddComponent<engine::AudioSource>();
    audio->SetClip(SoundEffect(sounds::Coin));
    audio->SetOutputGroup(engine::AudioGroup::World);
    breakable->BreakAudio = audio;
    return o;
}

}  // namespace

engine::PrefabRef MakeCoinCube() {
    return engine::MakePrefab(Coin::PoolKey, [](engine::Object* parent) { return BuildCoin(parent); });
}

void RegisterCoinCube() {
    // Made on the first call; a later call registers the same prefab again.
    static const engine::PrefabRef coin = MakeCoinCube();
    ObjectKinds::Register(coin);
}

}  // namespace game
