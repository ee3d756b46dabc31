/*
 * Turns a constant table of block kinds into prefabs and registers them with ObjectKinds. When a
 * prefab is built, its entry picks the behaviour that adds the grid object, then the look that
 * draws it, and the break effects go on last because they need what both have made. The small
 * functions ahead of the table are behaviours that add parts beyond the grid object, such as
 * sounds, particles, rays or a walker. Prefabs keep a reference to their table entry instead of a
 * copy, so every build reads the same constant data.
 */
#include "content/BlockKinds.h"

#include <string>

#include "content/HazardBlocks.h"
#include "content/Palette.h"
#include "content/looks/HazardLooks.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "objects/BarsCube.h"
#include "objects/CrackedCube.h"
#include "objects/GiftCube.h"
#include "objects/Spike.h"
#include "objects/StoreCube.h"
#include "world/Breakable.h"
#include "world/Coin.h"
#include "world/ObjectKinds.h"
#include "world/TileMap.h"
#include "world/Walker.h"
#include "world/WorldObject.h"

namespace game {

namespace {

namespace palette = content::palette;

// Gives AddGridObject the exact signature of BlockKind::Behaviour: it returns a T*, and a function
// returning T* can't be stored in a pointer to one returning WorldObject*. It suits kinds such as
// Spike and StoreCube, whose behaviour adds no other parts.
template <typename T>
WorldObject* Plain(engine::Object& block, const BlockKind& kind) {
    return AddGridObject<T>(block, kind);
}

// The cracked floor shakes, creaks and sheds dust while it gives way.
WorldObject* Cracking(engine::Object& block, const BlockKind& kind) {
    auto* cracked = AddGridObject<CrackedCube>(block, kind);
    // The sound and the dust sit on child objects of their own, and CrackedCube gets pointers to
    // both. No clip is set here; the look runs later and can still reach these parts through the
    // block.
    engine::Object* audio = engine::Object::Create("CrackingAudio", &block);
    cracked->CrackingAudio = audio->AddComponent<engine::AudioSource>();
    engine::Object* dust = engine::Object::Create("CrackingParticles", &block);
    auto* particles = dust->AddComponent<engine::ParticleSystem>();
    // With play on awake, looping and emission all off, placing the block throws no dust. The one
    // burst set below holds 12 pieces at time zero.
    particles->PlayOnAwake = false;
    particles->Looping = false;
    particles->Duration = 0.5f;
    particles->EmissionEnabled = false;
    particles->Bursts = {{0.0f, 12}};
    cracked->CrackingParticles = particles;
    // The curve starts and ends at 0, so a finished shake leaves the block upright. Its last key,
    // the clip's length and the dust's Duration are all 0.5; change them together or the shake and
    // the dust drift apart.
    auto shake =
        engine::AnimationClip::Builder("Shake")
            .Length(0.5f)
            // A wobble about the block's centre: the block stays in its cell.
            .Curve("", "rotation.z",
                   engine::AnimationCurve{{0, 0}, {0.1f, 4}, {0.2f, -4}, {0.3f, 3}, {0.4f, -2}, {0.5f, 0}})
            .Done();
    auto* animation = block.AddComponent<engine::LegacyAnimation>();
    animation->AddClip(shake);
    // Without this the block could start shaking as soon as it is placed, before anything has
    // cracked it.
    animation->PlayAutomatically = false;
    return cracked;
}

// Bars show a ray of light on each side that has a tile within reach.
WorldObject* Barred(engine::Object& block, const BlockKind& kind) {
    auto* bars = AddGridObject<BarsCube>(block, kind);
    const char* names[2] = {"RayLeft", "RayRight"};
    // Side 0 is the left and side 1 the right, in the names, the offsets and LightRays alike. Each
    // ray sits half a unit from the centre, which is the edge of the one-unit block, and starts
    // switched off.
    for (int side = 0; side < 2; ++side) {
        engine::Object* ray = engine::Object::Create(names[side], &block);
        ray->SetLocalPosition({side == 0 ? -0.5f : 0.5f, 0, 0});
        ray->SetActive(false);
        bars->LightRays[side] = ray;
    }
    return bars;
}

// The coin is collected when the character's body touches it: a 3D trigger box besides the grid's
// own.
WorldObject* Collected(engine::Object& block, const BlockKind& kind) {
    // Coins aren't hermetic, so BuildBlock gives them no solid 3D box and this trigger is the one
    // the character's body meets. At 0.8 wide and high it stays 0.1 inside the cell on each side,
    // so brushing the cell's border doesn't collect the coin.
    auto* touch = block.AddComponent<engine::BoxCollider>();
    touch->IsTrigger = true;
    touch->Size = {0.8f, 0.8f, 1};
    return AddGridObject<Coin>(block, kind);
}

// The daily gift's block falls with its walker.
WorldObject* Gifted(engine::Object& block, const BlockKind& kind) {
    auto* gift = AddGridObject<GiftCube>(block, kind);
    // AddGridObject knows nothing of walkers, so the walker is added here, on the same object as
    // the gift, and handed over through the field.
    gift->Walker = block.AddComponent<Walker>();
    return gift;
}

// The table, in the order of the world's templates.
const BlockKind kinds[] = {
    {
        .Name = "Cube",
        .Letter = 'o',
        .TemplateId = "3f0c6a1d9b2e4f5a8c7d6e5f4a3b2c1d",
        .Type = WorldObjectType::Floor,
        .Look = &AddCubeLooks,
        .BreakStyle = {.Color = palette::Earth},
        .Flags = {.Breakable = true, .Hermetic = true, .Floor = true},
    },
    {
        .Name = "UnbreakableCube",
        .Letter = 'X',
        // The side walls and the unbreakable blocks are the pair that side drawing joins.
        .TemplateId = TileMap::UnbreakableId,
        .Look = &AddUnbreakableLooks,
        .Flags = {.Hermetic = true, .Floor = true},
    },
    {
        .Name = "CrackedCube",
        .Letter = 'c',
        .TemplateId = "7a4e2c9f1b3d5e6f8a0b1c2d3e4f5a6b",
        .Type = WorldObjectType::CrackedFloor,
        .Behaviour = &Cracking,
        .Look = &AddCrackedCubeLooks,
        .BreakStyle = {.Color = palette::Sand},
        .Flags = {.Breakable = true, .Hermetic = true},
    },
    {
        .Name = "PushCube",
        .Letter = 'p',
        .TemplateId = "c2d4e6f8a0b1c3d5e7f9a1b3c5d7e9f0",
        .Behaviour = &Pushed,
        .Look = &AddPushCubeLooks,
        .BreakStyle = {.Color = palette::PushLight},
        .Flags = {.Breakable = true, .Hermetic = true},
    },
    {
        .Name = Coin::PoolKey,
        .Letter = '$',
        .TemplateId = "5e8b1f3a7c9d2e4f6a8b0c1d3e5f7a9b",
        .Type = WorldObjectType::Coin,
        .Coins = 1,
        .PhysicsLayer = &Layer::Coin,
        .Behaviour = &Collected,
        .Look = &AddCoinLooks,
        .BreakStyle = {palette::Coin, 8, 3.0f, 0.1f, 0.4f, 0.5f},
        .BreakSound = sounds::Coin,
        .FlashFrames = 1,
        .Flags = {.Breakable = true, .Contact = true, .BurstAllRound = true},
    },
    {
        .Name = "GiftCube",
        .Letter = 'g',
        .TemplateId = "9d1c3b5a7e9f0a2b4c6d8e0f1a3b5c7d",
        .Behaviour = &Gifted,
        .Look = &AddGiftCubeLooks,
        .BreakStyle = {palette::Gift, 16, 4.5f, 0.14f, 0.6f, 1.0f},
        .BreakSound = sounds::Gift,
        .Flags = {.Breakable = true, .Hermetic = true},
    },
    {
        .Name = "Spike",
        .Letter = '^',
        .TemplateId = "e4f6a8b0c2d4e6f8a0b2c4d6e8f0a1b3",
        .Type = WorldObjectType::Spike,
        .Behaviour = &Plain<Spike>,
        .Look = &AddSpikeLooks,
        .BreakStyle = {palette::Spike, 8, 3.5f, 0.1f, 0.4f, 1.5f},
        .BreakSound = sounds::SpikeBreak,
        .Flags = {.Breakable = true, .Contact = true},
    },
    {
        .Name = "BarsCube",
        .Letter = 'b',
        .TemplateId = "1b3d5f7a9c0e2a4c6e8a0c2e4a6c8e0a",
        .Behaviour = &Barred,
        .Look = &AddBarsCubeLooks,
        .BreakStyle = {.Color = palette::StoneLight},
        .Flags = {.Breakable = true, .Hermetic = true},
    },
    {
        .Name = "SideWall",
        .Letter = '#',
        .TemplateId = TileMap::SideWallId,
        .Look = &AddSideWallLooks,
        .Flags = {.Hermetic = true, .SideWall = true},
    },
    {
        .Name = "SmashCube",
        .Letter = 'S',
        .TemplateId = "a41c7e93d25b4f08b6e1c9d37a5f2e64",
        .Behaviour = &Smashing,
        .Look = &AddSmashCubeLooks,
        .Flags = {.Hermetic = true},
    },
    {
        .Name = "SmashCubeSide",
        .Letter = 's',
        .TemplateId = "b52d8fa4e36c4019c7f2dae48b6a3f75",
        .Behaviour = &SmashingSideways,
        .Look = &AddSmashCubeLooks,
        .Flags = {.Hermetic = true},
    },
    {
        .Name = "FallingSpikeCube",
        .Letter = 'v',
        .TemplateId = "c63e9ab5f47d412ad8a3ebf59c7b4a86",
        .Type = WorldObjectType::Spike,
        .Behaviour = &FallingSpike,
        .Look = &AddFallingSpikeCubeLooks,
        .BreakStyle = {palette::Spike, 8, 3.5f, 0.1f, 0.4f, 1.5f},
        .BreakSound = sounds::SpikeBreak,
        .Flags = {.Breakable = true, .Hermetic = true},
    },
    {
        .Name = "SquashFollowCube",
        .Letter = 'q',
        .TemplateId = "d74fabc6a58e423be9b4fca6ad8c5b97",
        .Behaviour = &SquashFollowing,
        .Look = &AddSquashFollowCubeLooks,
        .BreakStyle = {.Color = palette::Moss},
        .Flags = {.Breakable = true, .Hermetic = true},
    },
    {
        .Name = "MovingCube",
        .Letter = 'M',
        .TemplateId = "e85abcd7b69f434cfac5adb7be9d6ca8",
        .Behaviour = &Platform,
        .Look = &AddMovingCubeLooks,
        .Flags = {.Hermetic = true},
        .Settings = &PlatformSettings,
    },
    {
        .Name = "ThwompCube",
        .Letter = 'T',
        .TemplateId = "f96bcde8c7a0445dabd6bec8cfae7db9",
        .Behaviour = &Crusher,
        .Look = &AddThwompCubeLooks,
        .Flags = {.Hermetic = true},
    },
    {
        .Name = "ThwompCubeSide",
        .Letter = 't',
        .TemplateId = "0a7cdef9d8b1456ebce7cfd9d0bf8eca",
        .Behaviour = &CrusherSideways,
        .Look = &AddThwompCubeLooks,
        .Flags = {.Hermetic = true},
    },
    {
        .Name = "ArrowSource",
        .Letter = 'A',
        .TemplateId = "1b8def0ae9c2467fcdf8d0eae1c09fdb",
        .Type = WorldObjectType::FireballCube,
        .Behaviour = &Shooter,
        .Look = &AddArrowSourceLooks,
        .BreakStyle = {.Color = palette::StoneDark},
        .Flags = {.Breakable = true, .Hermetic = true},
    },
    {
        .Name = "StoreCube",
        .Letter = 'm',
        .TemplateId = "673d3e953c863e16a46424157b410d23",
        .Behaviour = &Plain<StoreCube>,
        .Look = &AddStoreCubeLooks,
        .BreakStyle = {palette::Coin, 16, 4.0f, 0.12f, 0.5f, 1.0f},
        .BreakSound = sounds::Gift,
        .Flags = {.Breakable = true, .Hermetic = true},
    },
};

// What a break does to the look: the model hidden and the surfaces flashed, the burst in the kind's
// colours and its sound.
void DressBreak(engine::Object& block, const BlockKind& kind, const BlockLook& look) {
    // AddGridObject adds a Breakable only to kinds flagged for it, so walls and other lasting
    // blocks normally stop here. A block whose look gives no model also gets no burst and no break
    // sound, since the return skips everything below.
    auto* breakable = block.GetComponent<Breakable>();
    if (!breakable || !look.Model) return;
    breakable->DisableOnBreak.emplace_back(look.Model);
    for (engine::Renderer* r : look.Surfaces)
        breakable->FlashOnBreak.emplace_back(r);
    // One ramp texture is shared by all blocks, while the number of flash frames comes from the
    // kind: 1 for the coin, 2 where the entry sets nothing.
    breakable->FlashRamp = WhiteFlashRamp();
    breakable->FlashFrames = kind.FlashFrames;
    // The flag is inverted on the way in: a kind that bursts all round, like the coin, gets just
    // the default effect, and the others get that one and four more for the sides.
    AddBreakEffects(*breakable, kind.BreakStyle, !kind.Flags.BurstAllRound);
    // When no clip comes back for the name, the block gets no audio source and BreakAudio is left
    // as it was, so a missing sound doesn't stop the block from being built.
    if (auto clip = SoundEffect(kind.BreakSound)) {
        auto* audio = block.AddComponent<engine::AudioSource>();
        audio->SetClip(std::move(clip));
        audio->SetOutputGroup(engine::AudioGroup::World);
        breakable->BreakAudio = audio;
    }
}

// Builds one block in a fixed order: object and layer, colliders, behaviour, look, break effects.
// The behaviour must precede DressBreak, which searches the block for the Breakable that
// AddGridObject adds.
engine::Object* BuildBlock(const BlockKind& kind, engine::Object* parent) {
    engine::Object* o = engine::Object::Create(kind.Name, parent);
    // PhysicsLayer is a function, called for each block built, so the table itself holds no layer
    // number and the layers may be defined after it is set up, but before the first block is
    // built.
    o->SetLayer(kind.PhysicsLayer());
    // Every block has this 2D box, and the Contact flag alone decides whether it is a trigger.
    o->AddComponent<engine::BoxCollider2D>()->IsTrigger = kind.Flags.Contact;
    // Solid blocks stop the light of the section lanterns (the light's rays are 3D queries).
    if (kind.Flags.Hermetic && !kind.Flags.Contact) o->AddComponent<engine::BoxCollider>()->Size = {1, 1, 1};
    if (kind.Behaviour) {
        kind.Behaviour(*o, kind);
    } else {
        AddGridObject<WorldObject>(*o, kind);
    }
    // The look comes last, so that it can dress what the behaviour made.
    const BlockLook look = kind.Look ? kind.Look(*o) : BlockLook{};
    // The look's model and surfaces are passed on because the break hides the one and flashes the
    // others.
    DressBreak(*o, kind, look);
    return o;
}

}  // namespace

// A view of the static table, not a copy, so it stays valid for the whole run.
std::span<const BlockKind> BlockKindTable() {
    return kinds;
}

// Compares the text of the names, exactly and with case: "Spike" finds its entry, "spike" gives
// null. The pointer leads into the static table, so callers needn't free it but must check it for
// null.
const BlockKind* FindBlockKind(std::string_view name) {
    for (const BlockKind& kind : kinds) {
        if (kind.Name == name) return &kind;
    }
    return nullptr;
}

engine::PrefabRef MakeBlock(const BlockKind& kind) {
    // The lambda holds the kind by reference and runs at each later build, so the kind must
    // outlive the prefab. Table entries do; a BlockKind local to a function would leave the
    // reference dangling.
    return engine::MakePrefab(kind.Name,
                              [&kind](engine::Object* parent) { return BuildBlock(kind, parent); });
}

void RegisterBlockKinds() {
    for (const BlockKind& kind : kinds) {
        // The check goes by name, so a kind already registered under the same name keeps its
        // registration and the table's entry is passed over.
        if (ObjectKinds::Contains(kind.Name)) continue;
        // Settings is called once, at registration, and a kind without it registers an empty list.
        ObjectKinds::Register({.Prefab = MakeBlock(kind),
                               .Letter = kind.Letter,
                               .Block = true,
                               .SideWall = kind.Flags.SideWall,
                               .Floor = kind.Flags.Floor,
                               .Settings = kind.Settings ? kind.Settings() : std::vector<KindSetting>{}});
    }
}

}  // namespace game
