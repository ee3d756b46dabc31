/*
 * Turns a table of enemy kinds into prefabs, each with a class, looks, sounds and the settings a
 * section may change. RegisterEnemyKinds walks the table and hands ObjectKinds a recipe per row;
 * when a copy is made, BuildEnemy runs, lets AddBehaviour pick the component by tag and then fills
 * the fields of the Enemy base. Copies share one animator controller and the kept sound clips,
 * while components, particle systems and audio sources are their own. Prefabs hold references into
 * the table, which therefore has to live as long as they do.
 */
#include "content/EnemyKinds.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/BreakEffects.h"
#include "content/FinalBoss.h"
#include "content/Palette.h"
#include "content/Sounds.h"
#include "content/looks/ParticleLook.h"
#include "content/looks/SortingLayers.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Strings.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "game/Layer.h"
#include "objects/EnemyAttackWait.h"
#include "objects/EnemyDash.h"
#include "objects/EnemyFire.h"
#include "objects/EnemyFollow.h"
#include "objects/EnemyPatrol.h"
#include "objects/EnemySpider.h"
#include "objects/Flyer.h"
#include "world/Breakable.h"
#include "world/ObjectKinds.h"
#include "world/Walker.h"

namespace game {

namespace {

namespace palette = content::palette;
using engine::AnimationClip;
using engine::AudioClip;
using engine::ClipRef;
using engine::Object;
using engine::Waveform;

// A new row also needs a case in AddBehaviour and in SettingsOf; without them it becomes a plain
// Enemy with no mover and just the common settings. The letters differ from one another and from
// the B that the final boss's body registers in the same call.
const EnemyKind kinds[] = {
    {"Crab", 'C', EnemyTag::Crab, "0c5e8a1f3b7d9e2a4c6f8b0d1e3a5c7f", EnemyLookKind::Crab},
    {"WarriorPig", 'W', EnemyTag::WarriorPig, "6a2c4e8f0b1d3f5a7c9e1b3d5f7a9c2e", EnemyLookKind::WarriorPig},
    {"WildPig", 'H', EnemyTag::WildPig, "b4d6f8a0c2e4a6c8e0b2d4f6a8c0e2b4", EnemyLookKind::WildPig},
    {"BabyDragon", 'F', EnemyTag::BabyDragon, "e8a0c2e4b6d8f0a2c4e6b8d0f2a4c6e8", EnemyLookKind::BabyDragon},
    {"Spider", 'K', EnemyTag::Spider, "3d5f7b9a1c3e5b7d9f1a3c5e7b9d1f3a", EnemyLookKind::Spider},
};

// Clip timings. The strike's clip lasts as long as the hit delay, so the blow lands as the body
// reaches forward; the routine ends once the strike has swung back to idle.
constexpr float PrepareTime = 0.3f;
// Used twice, as the length of the lunge and as the default AttackHitDelay. A section that sets
// AttackHitDelay changes the enemy's field alone; the clip keeps its 0.2 s.
constexpr float StrikeTime = 0.2f;
constexpr float RecoverTime = 0.2f;

ClipRef Idle() {
    return AnimationClip::Builder("Idle")
        .Loop()
        .Scale("Body", {{0, {1, 1, 1}}, {0.5f, {1.05f, 0.95f, 1}}, {1.0f, {1, 1, 1}}})
        .Done();
}

// Both run states get the same motion under different names, so the clip does not turn the body
// left or right. First and last keys match, which closes the loop without a jerk.
ClipRef Run(const char* name) {
    return AnimationClip::Builder(name)
        .Loop()
        .Position("Body", {{0, {0, 0, 0}}, {0.12f, {0, 0.05f, 0}}, {0.24f, {0, 0, 0}}})
        .Rotation("Body", {{0, {0, 0, -4}}, {0.12f, {0, 0, 4}}, {0.24f, {0, 0, -4}}})
        .Done();
}

// Winding up: the body draws back and crouches.
ClipRef Prepare(const char* name) {
    // The attack clips form a chain in which each starts at the pose the one before it ends in:
    // here {-0.1, -0.03} and scale {1.1, 0.88}, which Wait and Strike repeat. If one end pose
    // changes, the next clip's first keys must follow, or the body jumps.
    return AnimationClip::Builder(name)
        .Position("Body", {{0, {0, 0, 0}}, {PrepareTime, {-0.1f, -0.03f, 0}}})
        .Scale("Body", {{0, {1, 1, 1}}, {PrepareTime, {1.1f, 0.88f, 1}}})
        .Done();
}

// Trembles back by 0.02 and returns every 0.2 s while the enemy waits for AttackTrigger. The scale
// has two equal keys to hold the crouch.
ClipRef Wait() {
    return AnimationClip::Builder("AttackWait")
        .Loop()
        .Position("Body", {{0, {-0.1f, -0.03f, 0}}, {0.1f, {-0.12f, -0.03f, 0}}, {0.2f, {-0.1f, -0.03f, 0}}})
        .Scale("Body", {{0, {1.1f, 0.88f, 1}}, {0.2f, {1.1f, 0.88f, 1}}})
        .Done();
}

ClipRef Strike() {
    return AnimationClip::Builder("Attack")
        .Position("Body", {{0, {-0.1f, -0.03f, 0}}, {StrikeTime, {0.18f, 0, 0}}})
        .Scale("Body", {{0, {1.1f, 0.88f, 1}}, {StrikeTime, {0.92f, 1.08f, 1}}})
        .Done();
}

// Names cross over here: this clip and its state are called Strike, while the function Strike
// builds the one called Attack. It carries the body from 0.18 ahead back to the rest pose that
// Idle starts from.
ClipRef Recover() {
    return AnimationClip::Builder("Strike")
        .Position("Body", {{0, {0.18f, 0, 0}}, {RecoverTime, {0, 0, 0}}})
        .Scale("Body", {{0, {0.92f, 1.08f, 1}}, {RecoverTime, {1, 1, 1}}})
        .Done();
}

ClipRef Squashed() {
    return AnimationClip::Builder("SteppedOn")
        .Scale("Body", {{0, {1.25f, 0.6f, 1}}, {0.4f, {1, 1, 1}}})
        .Done();
}

ClipRef Asleep() {
    return AnimationClip::Builder("Asleep")
        .Loop()
        .Scale("Body", {{0, {1, 0.9f, 1}}, {1.0f, {1.03f, 0.86f, 1}}, {2.0f, {1, 0.9f, 1}}})
        .Done();
}

// An attack goes prepare, AttackWait, Attack, Strike, idle; AttackWait holds until a trigger, the
// other steps leave when their clip ends. Cancel, stomp and a new prepare can break in from any
// state. Runs and sleep are both entered from idle, so a running enemy must drop moving before it
// can fall asleep. A direction of exactly 0 starts neither run; the default of 1 makes a first run
// go right.
engine::ControllerRef BuildController() {
    // clang-format off
    return engine::AnimatorController::Builder("Enemy")
        .Trigger(Enemy::AttackRightPrepareTrigger).Trigger(Enemy::AttackLeftPrepareTrigger)
        .Trigger(Enemy::AttackTrigger).Trigger(Enemy::CancelAttackTrigger)
        .Trigger("steppedOn").Trigger("move")
        .Float(Enemy::DirectionFloat, 1).Float("fallVelocity")
        .Bool("moving").Bool("falling").Bool(EnemyFollow::AsleepBool)
        .State(Enemy::IdleState, Idle())
        .State(Enemy::RunRightState, Run(Enemy::RunRightState))
        .State(Enemy::RunLeftState, Run(Enemy::RunLeftState))
        .State("PrepareRight", Prepare("PrepareRight"))
        .State("PrepareLeft", Prepare("PrepareLeft"))
        .State("AttackWait", Wait())
        .State("Attack", Strike())
        .State("Strike", Recover())
        .State("SteppedOn", Squashed())
        .State("Asleep", Asleep())
        .AnyState("PrepareRight").If(Enemy::AttackRightPrepareTrigger)
        .AnyState("PrepareLeft").If(Enemy::AttackLeftPrepareTrigger)
        .AnyState(Enemy::IdleState).If(Enemy::CancelAttackTrigger)
        .AnyState("SteppedOn").If("steppedOn")
        .Transition("PrepareRight", "AttackWait").ExitTime(1)
        .Transition("PrepareLeft", "AttackWait").ExitTime(1)
        .Transition("AttackWait", "Attack").If(Enemy::AttackTrigger)
        .Transition("Attack", "Strike").ExitTime(1)
        .Transition("Strike", Enemy::IdleState).ExitTime(1)
        .Transition("SteppedOn", Enemy::IdleState).ExitTime(1)
        .Transition(Enemy::IdleState, "Asleep").If(EnemyFollow::AsleepBool)
        .Transition("Asleep", Enemy::IdleState).IfNot(EnemyFollow::AsleepBool)
        .Transition(Enemy::IdleState, Enemy::RunRightState).If("moving").Greater(Enemy::DirectionFloat, 0)
        .Transition(Enemy::IdleState, Enemy::RunLeftState).If("moving").Less(Enemy::DirectionFloat, 0)
        .Transition(Enemy::RunRightState, Enemy::IdleState).IfNot("moving")
        .Transition(Enemy::RunLeftState, Enemy::IdleState).IfNot("moving")
        .Transition(Enemy::RunRightState, Enemy::RunLeftState).Less(Enemy::DirectionFloat, 0)
        .Transition(Enemy::RunLeftState, Enemy::RunRightState).Greater(Enemy::DirectionFloat, 0)
        .Done();
    // clang-format on
}

engine::AudioSource* Sound(Object* root, const char* name, std::shared_ptr<AudioClip> clip, float volume,
                           bool loop = false) {
    Object* o = Object::Create(name, root);
    auto* source = o->AddComponent<engine::AudioSource>();
    source->SetClip(std::move(clip));
    source->SetVolume(volume);
    source->SetLoop(loop);
    source->SetOutputGroup(engine::AudioGroup::World);
    return source;
}

// An enemy's sounds are made once and shared by every enemy of the kinds that use them.
std::shared_ptr<AudioClip> Growl(const char* name, float from, float to) {
    // The lambda captures the arguments by reference, so KeptClip has to call it before this
    // function returns. Clips are kept by name: a growl with other pitches needs a name of its
    // own, as Prepare, BoarFall and Death have.
    return KeptClip(name, [&] {
        AudioClip clip = AudioClip::Sweep(name, Waveform::Square, from, to, 0.25f, 0.25f);
        clip.LowPass(1200).ApplyEnvelope({0.02f, 0.05f, 0.6f, 0.12f});
        return clip;
    });
}

std::shared_ptr<AudioClip> Snap(const char* name) {
    return KeptClip(name, [&] {
        AudioClip clip = AudioClip::Noise(name, 0.09f, 0.6f, 11);
        clip.LowPass(3500).ApplyEnvelope({0.001f, 0.02f, 0.3f, 0.05f});
        return clip;
    });
}

std::shared_ptr<AudioClip> Patter(const char* name) {
    return KeptClip(name, [&] {
        AudioClip clip = AudioClip::Noise(name, 0.24f, 0.25f, 5);
        clip.LowPass(700).ApplyEnvelope({0.01f, 0.05f, 0.5f, 0.1f});
        return clip;
    });
}

engine::ParticleSystem* Burst(Object* root, const char* name, const engine::Color& colour, int count,
                              float speed) {
    Object* o = Object::Create(name, root);
    auto* p = o->AddComponent<engine::ParticleSystem>();
    // Without this the effect would go off as soon as the enemy is built; it has to wait until it
    // is played.
    p->PlayOnAwake = false;
    p->Looping = false;
    p->Duration = 0.4f;
    p->RateOverTime = 0;
    p->Bursts = {{0, count}};
    p->StartLifetime = {0.2f, 0.45f};
    // Speeds spread from half to the full value, so 2.5 gives 1.25 to 2.5.
    p->StartSpeed = {speed * 0.5f, speed};
    p->StartSize = {0.05f, 0.12f};
    p->StartColor = colour;
    p->GravityModifier = 0.4f;
    p->Shape = engine::ParticleShape::Circle;
    p->Radius = 0.2f;
    p->Space = engine::SimulationSpace::World;
    AddParticleLook(*p, sorting::Effects);
    return p;
}

// The class of the kind with the values of its template, and its mover.
Enemy* AddBehaviour(Object& root, const EnemyKind& kind) {
    Enemy* enemy = nullptr;
    // Walkers share one acceleration and differ in speed and in whether they halt at an edge. The
    // crab and the warrior pig stop there, while the wild pig runs on and falls, hence its falling
    // sound.
    auto walker = [&root](float speed, bool stopBeforeFall) {
        auto* w = root.AddComponent<game::Walker>();
        w->MoveSpeed = speed;
        w->Acceleration = 12;
        w->StopBeforeFall = stopBeforeFall;
        return w;
    };
    switch (kind.Tag) {
        case EnemyTag::Crab: {
            auto* crab = root.AddComponent<EnemyPatrol>();
            crab->Walker = walker(2.0f, true);
            crab->IsHitBySteppedOn = false;
            crab->RunAudio = Sound(&root, "RunAudio", Patter("CrabRun"), 0.25f, true);
            enemy = crab;
            break;
        }
        case EnemyTag::WarriorPig: {
            auto* pig = root.AddComponent<EnemyDash>();
            pig->Walker = walker(2.2f, true);
            pig->HitResistance = 2;
            enemy = pig;
            break;
        }
        case EnemyTag::WildPig: {
            auto* boar = root.AddComponent<EnemyFollow>();
            boar->Walker = walker(3.0f, false);
            boar->RunAudio = Sound(&root, "RunAudio", Patter("BoarRun"), 0.3f, true);
            boar->FallingAudio = Sound(&root, "FallingAudio", Growl("BoarFall", 520, 300), 0.35f, true);
            enemy = boar;
            break;
        }
        case EnemyTag::BabyDragon: {
            // Flies instead of walking, so its MoveSpeed lives on the Flyer, and SettingsOf must
            // write it there.
            auto* dragon = root.AddComponent<EnemyFire>();
            auto* flyer = root.AddComponent<game::Flyer>();
            flyer->MoveSpeed = 2.0f;
            flyer->Acceleration = 8;
            dragon->Flyer = flyer;
            enemy = dragon;
            break;
        }
        case EnemyTag::Spider: {
            auto* spider = root.AddComponent<EnemySpider>();
            spider->Speed = 3.0f;
            spider->RunAudio = Sound(&root, "RunAudio", Patter("SpiderRun"), 0.12f, true);
            enemy = spider;
            break;
        }
        // Keeps the result from being null for a tag with no case, as BuildEnemy writes to it
        // unchecked.
        default:
            enemy = root.AddComponent<Enemy>();
            break;
    }
    return enemy;
}

Object* BuildEnemy(const EnemyKind& kind, Object* parent) {
    Object* root = Object::Create(kind.Name, parent);
    root->SetLayer(Layer::Enemy());
    // As tall as a cell, so that a walker rests on the cell's centre.
    root->AddComponent<engine::BoxCollider2D>()->Size = {0.8f, 1.0f};
    Enemy* enemy = AddBehaviour(*root, kind);
    enemy->TemplateId = std::string(kind.TemplateId);
    enemy->WorldObjectType = WorldObjectType::None;
    auto* breakable = root->AddComponent<Breakable>();
    enemy->Breakable = breakable;

    Object* model = Object::Create("Model", root);
    // The animator sits on Model so that the path Body in the clips resolves from there.
    auto* animator = model->AddComponent<engine::Animator>();
    animator->SetController(EnemyController());
    model->AddComponent<EnemyAttackWait>();
    const EnemyLook look = AddEnemyLooks(model, kind.Look);
    enemy->Animator = animator;
    enemy->EnableOnAttack = {look.Tell};
    // The body flies off when the enemy dies.
    auto* body = look.Body->AddComponent<engine::Rigidbody>();
    // Kinematic keeps gravity and forces off the body while the clips pose it.
    body->IsKinematic = true;

    enemy->AttackHitDelay = StrikeTime;
    enemy->PrepareAttackAudio = Sound(root, "PrepareAttackAudio", Growl("Prepare", 180, 260), 0.35f);
    enemy->AttackAudio = Sound(root, "AttackAudio", Snap("Attack"), 0.5f);
    enemy->AfterAttackAudio = Sound(root, "AfterAttackAudio", Snap("AfterAttack"), 0.3f);
    enemy->ParticlesHitLeft = Burst(root, "ParticlesHitLeft", palette::CoinShine, 6, 2.5f);
    enemy->ParticlesHitRight = Burst(root, "ParticlesHitRight", palette::CoinShine, 6, 2.5f);
    enemy->LowCoinsHitEffect = Burst(root, "LowCoinsHitEffect", palette::Coin, 8, 3);
    enemy->HighCoinsHitEffect = Burst(root, "HighCoinsHitEffect", palette::Coin, 24, 4.5f);

    for (engine::Renderer* r : look.Surfaces)
        breakable->FlashOnBreak.emplace_back(r);
    breakable->FlashRamp = WhiteFlashRamp();
    breakable->FlashFrames = 3;
    AddBreakEffects(*breakable, {palette::Danger, 10, 3.5f, 0.1f, 0.45f, 1.2f}, true);
    breakable->BreakAudio = Sound(root, "BreakAudio", Growl("Death", 420, 120), 0.5f);
    return root;
}

enum class Type { Number, Whole, Flag };

// Callers name T, since it cannot be deduced from a lambda. The component is looked up when the
// value is applied, and an object without it is left as it is. The common settings ask for Enemy
// although a subclass was added, so they count on the lookup matching a base class.
template <typename T>
std::function<void(Object&, float)> Set(std::function<void(T&, float)> set) {
    return [set](Object& o, float v) {
        if (T* t = o.GetComponent<T>()) set(*t, v);
    };
}

// A value of the enemy's own that a section file may set, of its type and within its range.
KindSetting Ranged(std::string name, Type type, float min, float max,
                   std::function<void(Object&, float)> apply) {
    // An empty string means the value is accepted; anything else is the message. HitResistance
    // takes whole numbers from 1 to 10, so 2.5 fails the floor test and 11 the range, both with
    // the same text. A Flag ignores min and max.
    auto check = [type, min, max](float v) -> std::string {
        if (type == Type::Flag) return v == 0 || v == 1 ? std::string() : std::string("must be 0 or 1");
        if ((type == Type::Whole && v != std::floor(v)) || v < min || v > max)
            return std::string("must be ") + (type == Type::Whole ? "a whole number" : "a number") +
                   " from " + engine::Strings::FormatInvariant(min) + " to " +
                   engine::Strings::FormatInvariant(max);
        return {};
    };
    return {std::move(name), check, std::move(apply)};
}

// What a section file may set on an enemy of the kind.
std::vector<KindSetting> SettingsOf(const EnemyKind& kind) {
    // The casts to int lose nothing once the check has passed, as Whole admits no fraction; the
    // setters themselves do not test the value.
    std::vector<KindSetting> out{
        Ranged("HitResistance", Type::Whole, 1, 10,
               Set<Enemy>([](Enemy& e, float v) { e.HitResistance = int(v); })),
        Ranged("IsHitBySteppedOn", Type::Flag, 0, 1,
               Set<Enemy>([](Enemy& e, float v) { e.IsHitBySteppedOn = v != 0; })),
        Ranged("AttackHitDelay", Type::Number, 0, 2,
               Set<Enemy>([](Enemy& e, float v) { e.AttackHitDelay = v; })),
        Ranged("MoveOnAttack", Type::Whole, 0, 2,
               Set<Enemy>([](Enemy& e, float v) { e.MoveOnAttack = int(v); })),
        Ranged("MoveOnAttackTime", Type::Number, 0, 2,
               Set<Enemy>([](Enemy& e, float v) { e.MoveOnAttackTime = v; })),
        Ranged("FallBackTime", Type::Number, 0, 2, Set<Enemy>([](Enemy& e, float v) { e.FallBackTime = v; })),
    };
    // The speed is written to whichever component moves the kind: Walker, Flyer or the spider
    // itself, which calls it Speed and allows up to 20 instead of 10.
    switch (kind.Tag) {
        case EnemyTag::Crab:
        case EnemyTag::WildPig:
        case EnemyTag::WarriorPig:
            out.push_back(Ranged("MoveSpeed", Type::Number, 0.5f, 10,
                                 Set<game::Walker>([](game::Walker& w, float v) { w.MoveSpeed = v; })));
            break;
        case EnemyTag::BabyDragon:
            out.push_back(Ranged("MoveSpeed", Type::Number, 0.5f, 10,
                                 Set<game::Flyer>([](game::Flyer& f, float v) { f.MoveSpeed = v; })));
            break;
        case EnemyTag::Spider:
            out.push_back(Ranged("Speed", Type::Number, 0.5f, 20,
                                 Set<EnemySpider>([](EnemySpider& e, float v) { e.Speed = v; })));
            break;
        default:
            break;
    }
    if (kind.Tag == EnemyTag::WarriorPig) {
        out.push_back(Ranged("DashRange", Type::Whole, 0, 4,
                             Set<EnemyDash>([](EnemyDash& e, float v) { e.DashRange = int(v); })));
        out.push_back(Ranged("DashDelay", Type::Number, 0, 2,
                             Set<EnemyDash>([](EnemyDash& e, float v) { e.DashDelay = v; })));
        // The lower bound is 0.05 rather than 0, so a section cannot ask for a dash that takes no
        // time.
        out.push_back(Ranged("DashTime", Type::Number, 0.05f, 2,
                             Set<EnemyDash>([](EnemyDash& e, float v) { e.DashTime = v; })));
    }
    return out;
}

}  // namespace

std::span<const EnemyKind> EnemyKindTable() {
    return kinds;
}

// Compares the characters exactly, case included. The result points into the static table, so it
// stays valid and is not the caller's to free; null means no such kind.
const EnemyKind* FindEnemyKind(std::string_view name) {
    for (const EnemyKind& kind : kinds) {
        if (kind.Name == name) return &kind;
    }
    return nullptr;
}

engine::ControllerRef EnemyController() {
    static const engine::ControllerRef controller = BuildController();
    return controller;
}

// The recipe keeps a reference to kind, not a copy, so kind must outlive the prefab. Table rows
// do; a temporary would leave it dangling.
engine::PrefabRef MakeEnemy(const EnemyKind& kind) {
    return engine::MakePrefab(kind.Name, [&kind](Object* parent) { return BuildEnemy(kind, parent); });
}

void RegisterEnemyKinds() {
    for (const EnemyKind& kind : kinds) {
        // Skips names already registered, so a second call adds no kind twice; RegisterFinalBoss
        // makes the same check for its body.
        if (ObjectKinds::Contains(kind.Name)) continue;
        ObjectKinds::Register({.Prefab = MakeEnemy(kind),
                               .Letter = kind.Letter,
                               .Settings = SettingsOf(kind),
                               .Enemy = kind.Tag});
    }
    // The final boss is no enemy kind, but sections hold its body as they hold enemies.
    RegisterFinalBoss();
}

}  // namespace game
