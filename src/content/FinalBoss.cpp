#include "content/FinalBoss.h"

#include <memory>

#include "content/BlockKinds.h"
#include "content/DragonPrefab.h"
#include "content/Palette.h"
#include "content/Sounds.h"
#include "content/looks/BlockLooks.h"
#include "content/looks/CharacterLooks.h"
#include "content/looks/DragonLooks.h"
#include "content/looks/HazardLooks.h"
#include "content/looks/ParticleLook.h"
#include "content/looks/SortingLayers.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shape.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "flow/Ending.h"
#include "game/SaveGame.h"
#include "objects/DragonFireball.h"
#include "objects/FinalDragon.h"
#include "objects/FinalDragonHitBox.h"
#include "ui/CutsceneEvents.h"
#include "world/SectionTemplateLoader.h"
#include "world/TileMap.h"
#include "world/World.h"

namespace game {

namespace {

namespace palette = content::palette;
using engine::AnimationClip;
using engine::Object;
using engine::Shape;
using engine::Vector3;

// The boss is the chasing dragon's look, drawn this many times larger and facing left, toward the
// arena.
constexpr float BossScale = 2.5f;
// From the bottom-right corner of the body's cells to the boss's feet, so that it stands on the floor
// below them with its head over their top-left cell.
const Vector3 FeetFromCorner{-0.9f, 1.4f, 0};

// A slow, low two-note figure over a drum-like thud: the fight's loop.
std::shared_ptr<engine::AudioClip> BossMusic() {
    static const std::shared_ptr<engine::AudioClip> clip = [] {
        using engine::AudioClip;
        using engine::Waveform;
        AudioClip loop = AudioClip::Silence("boss_music", 3.2f);
        const float notes[] = {82.4f, 82.4f, 87.3f, 82.4f, 98.0f, 92.5f, 87.3f, 77.8f};
        for (int i = 0; i < 8; ++i) {
            AudioClip note = AudioClip::Tone("", Waveform::Triangle, notes[i], 0.38f, 0.5f);
            note.Mix(AudioClip::Tone("", Waveform::Square, notes[i] * 2, 0.38f, 0.08f));
            note.ApplyEnvelope({0.01f, 0.1f, 0.6f, 0.15f});
            loop.Mix(note, 0.4f * static_cast<float>(i));
            if (i % 2 == 0) {
                AudioClip thud = AudioClip::Noise("", 0.12f, 0.6f, static_cast<uint32_t>(40 + i));
                thud.LowPass(180).LowPass(180);
                thud.ApplyEnvelope({0.001f, 0.03f, 0.3f, 0.08f});
                loop.Mix(thud, 0.4f * static_cast<float>(i), 0.9f);
            }
        }
        loop.Normalize(0.35f);
        return std::make_shared<AudioClip>(std::move(loop));
    }();
    return clip;
}

engine::ParticleSystem* MouthFire(Object* parent) {
    Object* o = Object::Create("FireParticles", parent);
    auto* p = o->AddComponent<engine::ParticleSystem>();
    p->Looping = false;
    p->Duration = 0.2f;
    p->RateOverTime = 0;
    p->Bursts = {{0, 14}};
    p->StartLifetime = {0.25f, 0.5f};
    p->StartSpeed = {2, 5};
    p->StartSize = {0.15f, 0.4f};
    p->StartColor = palette::Fire;
    p->ColorOverLifetime = true;
    p->ColorEnd = engine::Color(1, 1, 1, 0);
    p->Angle = 25;
    p->Space = engine::SimulationSpace::World;
    AddParticleLook(*p, sorting::Effects);
    return p;
}

// The fireball: a lob that strikes what it enters, breaks on what survives.
const BlockKind fireballKind{
    .Name = "DragonFireball",
    .TemplateId = "9d3b5f7a1c2e4f6a8b0c1d3e5f7a9b2d",
    .Behaviour = [](Object& block, const BlockKind& kind) -> WorldObject* {
        auto* ball = AddGridObject<DragonFireball>(block, kind);
        ball->HitAudio = AddWorldSound(&block, "HitAudio", SoundEffect(sounds::SpikeBreak));
        ball->LaunchAudio = AddWorldSound(&block, "LaunchAudio", SoundEffect(sounds::DragonFire));
        if (auto* box = block.GetComponent<engine::BoxCollider2D>()) box->Size = {0.5f, 0.5f};
        return ball;
    },
    .Look = &AddFireballLooks,
    .BreakStyle = {palette::Fire, 14, 4.0f, 0.12f, 0.5f, 1.0f},
    .BreakSound = sounds::DragonFire,
    .FlashFrames = 1,
    .Flags = {.Breakable = true, .Contact = true, .BurstAllRound = true},
};

// A cell of the boss's body: rows of overlapping scales, each a crescent of the dragon's colour on its
// dark hide (the body drawn over the cells hides them where it reaches). Round, so that they do not
// read as the arrows of a push block.
BlockLook AddBodyLooks(Object& cell) {
    std::vector<Shape> shapes{Shape::RoundedRect({0, 0}, {1.0f, 1.0f}, 0.2f, palette::DragonDark)};
    const engine::Vector2 scales[] = {
        {-0.22f, 0.26f}, {0.22f, 0.26f}, {0, -0.04f}, {-0.22f, -0.32f}, {0.22f, -0.32f}};
    for (const engine::Vector2& c : scales) {
        shapes.push_back(Shape::Circle(c, 0.2f, palette::Dragon));
        shapes.push_back(Shape::Circle({c.x, c.y + 0.08f}, 0.15f, palette::DragonDark));
    }
    return AddSpriteLook(cell, sorting::Blocks, std::move(shapes));
}

const BlockKind bodyKind{
    .Name = "FinalDragonHitBox",
    .Letter = 'B',
    .TemplateId = "4e6a8c0b2d4f6e8a0c2e4b6d8f0a2c4e",
    .Behaviour = [](Object& block, const BlockKind& kind) -> WorldObject* {
        return AddGridObject<FinalDragonHitBox>(block, kind);
    },
    .Look = &AddBodyLooks,
    .Flags = {.Hermetic = true},
};

// Waiting, with a slow breath.
engine::ClipRef Breathe() {
    return AnimationClip::Builder("Idle")
        .Length(2.0f)
        .Loop()
        .Scale("Look", {{0, {-BossScale, BossScale, 1}},
                        {1.0f, {-BossScale, BossScale * 1.03f, 1}},
                        {2.0f, {-BossScale, BossScale, 1}}})
        .Done();
}

engine::ClipRef Lean(const char* name, float length, float strike, const char* event, float reach) {
    return AnimationClip::Builder(name)
        .Length(length)
        .Position("Look", {{0, {0, 0, 0}},
                           {strike - 0.3f, {0.35f, 0.1f, 0}},
                           {strike, {-reach, -0.1f, 0}},
                           {length, {0, 0, 0}}})
        .Event(0, "AttackStartEvent")
        .Event(strike, event)
        .Done();
}

}  // namespace

engine::ControllerRef FinalDragonController() {
    static const engine::ControllerRef controller = [] {
        auto intro = AnimationClip::Builder("Start")
                         .Length(1.0f)
                         .Position("Look", {{0, {0, 0.6f, 0}}, {0.4f, {0, 0, 0}}, {1.0f, {0, 0, 0}}})
                         .Event(0.4f, "IntroAudioEvent")
                         .Done();
        auto hit = AnimationClip::Builder("Hit")
                       .Length(0.5f)
                       .Position("Look", {{0, {0, 0, 0}}, {0.1f, {0.5f, 0.15f, 0}}, {0.5f, {0, 0, 0}}})
                       .Done();
        auto bounce = AnimationClip::Builder("BellyBounce")
                          .Length(0.4f)
                          .Scale("Look", {{0, {-BossScale, BossScale, 1}},
                                          {0.15f, {-BossScale * 1.08f, BossScale * 0.92f, 1}},
                                          {0.4f, {-BossScale, BossScale, 1}}})
                          .Done();
        // Reared up, then slumped over backwards and half sunk into the floor.
        auto dead = AnimationClip::Builder("Dead")
                        .Length(1.2f)
                        .Position("Look", {{0, {0, 0, 0}}, {0.3f, {0.2f, 0.4f, 0}}, {1.2f, {0.6f, -0.9f, 0}}})
                        .Rotation("Look", {{0, {0, 0, 0}}, {0.3f, {0, 0, 6}}, {1.2f, {0, 0, -22}}})
                        .Done();
        return engine::AnimatorController::Builder("FinalDragon")
            .Trigger("start")
            .Trigger("attack")
            .Trigger("attack_bite")
            .Trigger("hit")
            .Trigger("bellybounce")
            .Bool("dead")
            .State("Idle", Breathe())
            .State("Start", intro)
            .State("Attack", Lean("Attack", 1.2f, BossThrowTime, "AttackEvent", 0.3f))
            .State("Bite", Lean("Bite", 1.3f, BossBiteTime, "BiteAttackEvent", 1.2f))
            .State("Hit", hit)
            .State("BellyBounce", bounce)
            .State("Dead", dead)
            .AnyState("Dead")
            .If("dead")
            .AnyState("Hit")
            .If("hit")
            .Transition("Idle", "Start")
            .If("start")
            .Transition("Idle", "Bite")
            .If("attack_bite")
            .Transition("Idle", "Attack")
            .If("attack")
            .Transition("Idle", "BellyBounce")
            .If("bellybounce")
            .Transition("Start", "Idle")
            .ExitTime(1)
            .Transition("Attack", "Idle")
            .ExitTime(1)
            .Transition("Bite", "Idle")
            .ExitTime(1)
            .Transition("Hit", "Idle")
            .ExitTime(1)
            .Transition("BellyBounce", "Idle")
            .ExitTime(1)
            .Done();
    }();
    return controller;
}

void BuildOutroModel(Object& copy) {
    Object* model = Object::Create("Model", &copy);
    model->SetLocalScale(copy.LocalScale());
    AddCharacterLooks(model, CharacterStyles::ForName(SaveGame::Instance().CurrentCharacter()));
}

engine::PrefabRef DragonFireballPrefab() {
    static const engine::PrefabRef prefab = MakeBlock(fireballKind);
    return prefab;
}

namespace {

// The sorting layers of a section, back to front; a sinking section takes the band just in front of
// the far wall, in the same order.
constexpr int SectionLayers[] = {sorting::Dressing,  sorting::Blocks,    sorting::Hazards, sorting::Pickups,
                                 sorting::Creatures, sorting::Character, sorting::Effects};

int BehindTheEnd(int layer) {
    if (layer <= sorting::Backdrop) return layer;
    int band = sorting::Backdrop + 1;
    for (int named : SectionLayers) {
        if (layer <= named) return band;
        ++band;
    }
    return band;
}

// The structure goes down into the ground rather than over the arena: as it starts to sink, every
// renderer of the other sections moves behind the end section's, keeping its order among them.
class SinkBehindTheEnd : public engine::Component {
public:
    // Covers the end section between the band and its own dressing, so that the structure is not seen
    // through its open cells; switched on with the band.
    engine::Ref<engine::SpriteRenderer> Backing;

    void OnCreated() override {
        ExposeOperation("SinkBehindTheEnd", [this] { Apply(); });
    }

    void Apply() {
        if (engine::SpriteRenderer* backing = Backing.Get()) backing->SetEnabled(true);
        if (!World::HasInstance()) return;
        const TileMap* own = Owner().GetComponentInParent<TileMap>();
        for (const auto& ref : World::Instance().Sections) {
            const TileMap* section = ref.Get();
            if (!section || section == own) continue;
            for (engine::Renderer* r : section->Owner().GetComponentsInChildren<engine::Renderer>(true))
                r->SetSortingLayer(BehindTheEnd(r->SortingLayer()));
        }
    }
};

// The ending: the character's outro model, the camera gliding over the end, the structure sinking.
Ending* BuildEnding(Object* section, float columns, float rows) {
    Object* o = Object::Create("Ending", section);
    auto* ending = o->AddComponent<Ending>();
    Object* outro = Object::Create("CharacterOutro", o);
    ending->CharacterOutro = outro;
    ending->SinkCurve = engine::AnimationCurve::EaseInOut(0, 0, EndingSinkTime, EndingSinkDepth);
    ending->BuildCharacterModel = &BuildOutroModel;
    // The camera frames the end section with as much again above it, where the structure sinks, and
    // nothing below its floor.
    Object* frame = Object::Create("Frame", o);
    frame->SetLocalPosition({columns * 0.5f, 0, 0});
    auto* box = frame->AddComponent<engine::BoxCollider2D>();
    box->IsTrigger = true;
    box->Size = {columns, 2 * rows};
    AddWorldSound(o, "Rumble", SoundEffect(sounds::Crack), 1, false);
    auto* behind = o->AddComponent<SinkBehindTheEnd>();
    Object* backing = Object::Create("Backing", o);
    backing->SetLocalPosition({columns * 0.5f, -rows * 0.5f, 0});
    behind->Backing = backing->AddComponent<engine::SpriteRenderer>();
    behind->Backing->AddShape(Shape::Rect({0, 0}, {columns, rows}, palette::ShaftDeep));
    behind->Backing->SetSortingLayer(sorting::Dressing - 1);
    behind->Backing->SetEnabled(false);

    auto* sequence = o->AddComponent<engine::Timeline>();
    auto& camera = static_cast<FCameraFrameEvent&>(
        sequence->AddEvent(std::make_unique<FCameraFrameEvent>(0.0f, EndingLength, "Frame")));
    camera.JumpToFrame = false;
    // A warm light rises over the end while the structure goes down, and is the hour's again by the
    // sequence's end.
    auto& dawn = static_cast<FWorldTexturesEvent&>(sequence->AddEvent(
        std::make_unique<FWorldTexturesEvent>(EndingSinkStart, EndingLength - EndingSinkStart)));
    auto warm = std::make_shared<engine::Texture>("EndingLight", 4, 4);
    warm->Fill(engine::Color(1.0f, 0.9f, 0.72f));
    dawn.Keyframe.LightsSky = std::move(warm);
    dawn.Curve = engine::AnimationCurve({{0, 0}, {0.65f, 0.7f}, {1, 0}});
    engine::Timeline::Builder(*sequence)
        .Call(EndingSinkStart, "", "SinkBehindTheEnd")
        .Call(EndingSinkStart, "", "SinkRurav")
        .Audio(EndingSinkStart, "Rumble", sounds::Crack)
        .Audio(EndingSinkStart + EndingSinkTime * 0.5f, "Rumble", sounds::Crack)
        // The character jumps for joy.
        .Scale("CharacterOutro", {{0, {1, 1, 1}},
                                  {EndingSinkStart + EndingSinkTime, {1, 1, 1}},
                                  {EndingSinkStart + EndingSinkTime + 0.15f, {1.1f, 0.85f, 1}},
                                  {EndingSinkStart + EndingSinkTime + 0.35f, {0.9f, 1.2f, 1}},
                                  {EndingSinkStart + EndingSinkTime + 0.6f, {1, 1, 1}}})
        .Duration(EndingLength);
    ending->EndingSequence = sequence;
    return ending;
}

// The "FinalBoss" area: the boss stands over the cells it spans, each body cell of the section passes
// its hits to it, and its death starts the section's ending.
void BuildFinalBoss(Object& area) {
    Object* section = area.Parent();
    const auto* cells = area.GetComponent<engine::BoxCollider2D>();
    if (!section || !cells) return;
    const Vector3 corner = area.LocalPosition() + Vector3(cells->Size.x * 0.5f, -cells->Size.y * 0.5f, 0);

    Object* o = Object::Create("FinalDragon", section);
    o->SetLocalPosition(corner + FeetFromCorner);
    auto* boss = o->AddComponent<FinalDragon>();
    Object* look = Object::Create("Look", o);
    look->SetLocalScale({-BossScale, BossScale, 1});
    const DragonLook drawn = AddDragonLooks(look);
    boss->FireStart = drawn.Mouth;
    boss->FireParticles = MouthFire(drawn.Mouth);
    boss->Fireball = DragonFireballPrefab();
    boss->AttackAudio = AddWorldSound(o, "AttackAudio", SoundEffect(sounds::DragonWake), 0.6f);
    boss->HitAudio = AddWorldSound(o, "HitAudio", SoundEffect(sounds::HitStone));
    boss->MusicAudio = AddWorldSound(o, "MusicAudio", BossMusic(), 0.7f, true);
    boss->LandAudio = AddWorldSound(o, "LandAudio", SoundEffect(sounds::Land));
    boss->BiteAudio = AddWorldSound(o, "BiteAudio", SoundEffect(sounds::DigHit));
    boss->BellyHit = AddWorldSound(o, "BellyHit", SoundEffect(sounds::Push));
    auto* animator = o->AddComponent<engine::Animator>();
    animator->SetController(FinalDragonController());
    // Switched on at the boss's start, so that it waits still until the section is in play.
    animator->SetEnabled(false);
    boss->Animator = animator;

    for (FinalDragonHitBox* cell : section->GetComponentsInChildren<FinalDragonHitBox>(true))
        cell->Dragon = boss;

    const auto* grid = section->GetComponent<TileMap>();
    const float columns = grid ? static_cast<float>(grid->Columns) : 9;
    const float rows = grid ? static_cast<float>(grid->Rows) : 8;
    boss->Ending = &BuildEnding(section, columns, rows)->Owner();
}

}  // namespace

void RegisterFinalBoss() {
    if (!ObjectKinds::Contains(bodyKind.Name)) {
        ObjectKind kind;
        kind.Prefab = MakeBlock(bodyKind);
        kind.Letter = bodyKind.Letter;
        ObjectKinds::Register(std::move(kind));
    }
    SectionTemplateLoader::RegisterTrigger(FinalBossTrigger, &BuildFinalBoss);
}

}  // namespace game
