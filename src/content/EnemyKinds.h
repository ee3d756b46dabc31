#pragma once
// The enemy kinds, one entry each: the name that section files use (also its section tag), the
// letter that stands for it in every section grid, its class and the values of its template, its
// look and its sounds. Registering hands each kind to the world (ObjectKinds) with its enemy tag.
//
//   Crab        'C'  EnemyPatrol  walks its floor, pinches what blocks it; its shell hurts whoever lands on
//   it WarriorPig  'W'  EnemyDash    walks, then dashes with its spear at what lies two cells ahead; takes
//   two blows WildPig     'H'  EnemyFollow  sleeps until the character is level or below, then chases it and
//   drops on it BabyDragon  'F'  EnemyFire    flies along its row, eats coins, breathes fire diagonally down
//   ahead Spider      'K'  EnemySpider  crawls over every face of the blocks, bites what is ahead

#include <span>
#include <string_view>

#include "content/looks/EnemyLooks.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/Prefab.h"
#include "world/EnemyTag.h"

namespace game {

struct EnemyKind {
    const char* Name = "";
    char Letter = '\0';
    EnemyTag Tag = EnemyTag::Crab;
    std::string_view TemplateId{};
    EnemyLookKind Look = EnemyLookKind::Crab;
};

std::span<const EnemyKind> EnemyKindTable();
const EnemyKind* FindEnemyKind(std::string_view name);
engine::PrefabRef MakeEnemy(const EnemyKind& kind);
// The state machine every enemy shares: idle, the runs, a prepare per side, the attack-wait state,
// the attack, the strike back to idle, the cancel, and the sleep and the stomp of some kinds.
engine::ControllerRef EnemyController();

// Registers every enemy kind with ObjectKinds, and the final boss's body and area (content/FinalBoss);
// calling it again changes nothing.
void RegisterEnemyKinds();

}  // namespace game
