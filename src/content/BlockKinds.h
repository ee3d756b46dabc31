#pragma once
// The block kinds, one entry each in one table (BlockKinds.cpp): the name that section files and the
// game use, the letter that stands for it in every section grid, its grid behaviour (its own class),
// its look, how it breaks and what the world asks of it. Registering the table hands each kind to the
// world (ObjectKinds): its prefab, its letter and whether it is a side wall or a floor.
//
// A new kind is one entry here, one look in looks/BlockLooks and its class in objects/.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/BreakEffects.h"
#include "content/Sounds.h"
#include "content/looks/BlockLooks.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "game/Layer.h"
#include "world/Breakable.h"
#include "world/ObjectKinds.h"
#include "world/WorldObjectType.h"

namespace game {

class WorldObject;
struct BlockKind;

struct BlockFlags {
    // It has a Breakable: blows break it.
    bool Breakable = false;
    // Solid: stops walkers, fire, explosions and background features.
    bool Hermetic = false;
    // Its box is a trigger: collected or felt on contact rather than standing in the way.
    bool Contact = false;
    // The wall that the world puts beside a section's rows.
    bool SideWall = false;
    // Ground that the character may be revived on.
    bool Floor = false;
    // Its break burst flies all round, whatever the blow's direction.
    bool BurstAllRound = false;
};

struct BlockKind {
    // The prefab's name: what section files, the world's lookups and the pool call the kind.
    const char* Name = "";
    // The character that stands for the kind in every section grid; '\0' for none.
    char Letter = '\0';
    // What side drawing and the wall and floor tests compare: 32 lowercase hexadecimal digits.
    std::string_view TemplateId{};
    // What the missions count when the player breaks it.
    WorldObjectType Type = WorldObjectType::None;
    int Coins = 0;
    int (*PhysicsLayer)() = &Layer::Cube;
    // Adds the kind's grid object, of its own class, with AddGridObject, and the parts that class
    // needs. None: a plain WorldObject.
    WorldObject* (*Behaviour)(engine::Object& block, const BlockKind& kind) = nullptr;
    // Draws it; called once the behaviour is in place, so that it may dress the parts the behaviour
    // made (rays, dust, sounds).
    BlockLook (*Look)(engine::Object& block) = nullptr;
    // The colours and the throw of its break burst.
    BreakEffectStyle BreakStyle{};
    const char* BreakSound = sounds::BlockBreak;
    int FlashFrames = 2;
    BlockFlags Flags{};
    // The numbers a section file may set on a block of the kind. None: no settings.
    std::vector<KindSetting> (*Settings)() = nullptr;
};

// The grid object T on a block, with the kind's id, type, coins and flags, and its Breakable when the
// kind has one. Every behaviour starts with it.
template <typename T>
T* AddGridObject(engine::Object& block, const BlockKind& kind) {
    T* wo = block.AddComponent<T>();
    wo->TemplateId = std::string(kind.TemplateId);
    wo->Hermetic = kind.Flags.Hermetic;
    wo->WorldObjectType = kind.Type;
    wo->Coins = kind.Coins;
    if (kind.Flags.Breakable) wo->Breakable = block.AddComponent<Breakable>();
    return wo;
}

// Every block kind, in the order of the world's templates.
std::span<const BlockKind> BlockKindTable();
const BlockKind* FindBlockKind(std::string_view name);

// A prefab that builds a block of the kind: its collider, its behaviour, its look and its break.
engine::PrefabRef MakeBlock(const BlockKind& kind);

// Registers every block kind with ObjectKinds; calling it again changes nothing.
void RegisterBlockKinds();

}  // namespace game
