#include "content/CoinCube.h"

#include <memory>

#include "content/BlockKinds.h"
#include "content/BreakEffects.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "game/Layer.h"
#include "objects/Breakable.h"
#include "objects/Coin.h"
#include "world/ObjectKinds.h"

namespace game {

namespace {

constexpr engine::Color Gold{1.0f, 0.82f, 0.2f, 1};
constexpr engine::Color DarkGold{0.72f, 0.5f, 0.08f, 1};

const std::shared_ptr<const engine::AudioClip>& CoinClip() {
    static const std::shared_ptr<const engine::AudioClip> clip = [] {
        auto c = engine::AudioClip::Tone("Coin", engine::Waveform::Square, 988, 0.06f, 0.25f);
        c.Append(engine::AudioClip::Tone("", engine::Waveform::Square, 1319, 0.2f, 0.25f));
        c.ApplyEnvelope({0.002f, 0.05f, 0.6f, 0.15f});
        return std::make_shared<const engine::AudioClip>(std::move(c));
    }();
    return clip;
}

engine::Object* BuildCoin(engine::Object* parent) {
    engine::Object* o = engine::Object::Create(Coin::PoolKey, parent);
    o->SetLayer(Layer::Coin());
    // The grid's own box, and the box the character's body touches.
    o->AddComponent<engine::BoxCollider2D>()->IsTrigger = true;
    auto* touch = o->AddComponent<engine::BoxCollider>();
    touch->IsTrigger = true;
    touch->Size = {0.8f, 0.8f, 1};

    auto* coin = o->AddComponent<Coin>();
    coin->TemplateId = std::string(BlockIds::CoinCube);
    coin->Hermetic = false;
    coin->WorldObjectType = WorldObjectType::Coin;
    coin->Coins = 1;

    engine::Object* model = engine::Object::Create("Model", o);
    auto* look = model->AddComponent<engine::SpriteRenderer>();
    look->AddShape(engine::Shape::Circle({0, 0}, 0.3f, Gold).WithOutline(DarkGold, 0.05f));
    look->AddShape(engine::Shape::Rect({0, 0}, {0.08f, 0.3f}, DarkGold));

    auto* breakable = o->AddComponent<Breakable>();
    coin->Breakable = breakable;
    breakable->DisableOnBreak = {model};
    breakable->FlashOnBreak = {look};
    breakable->FlashRamp = WhiteFlashRamp();
    breakable->FlashFrames = 1;
    AddBreakEffects(*breakable, {Gold, 8, 3.0f, 0.1f, 0.4f, 0.5f}, false);
    auto* audio = o->AddComponent<engine::AudioSource>();
    audio->SetClip(CoinClip());
    audio->SetOutputGroup(engine::AudioGroup::World);
    breakable->BreakAudio = audio;
    return o;
}

}  // namespace

engine::PrefabRef MakeCoinCube() {
    return engine::MakePrefab(Coin::PoolKey, [](engine::Object* parent) { return BuildCoin(parent); });
}

void RegisterCoinCube() {
    static const engine::PrefabRef coin = MakeCoinCube();
    ObjectKinds::Register(coin);
}

}  // namespace game
