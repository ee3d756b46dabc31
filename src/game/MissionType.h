#pragma once
// The countable gameplay events that missions track. The character reports its own kills here; the
// mission manager that counts them comes with the missions and takes this type over unchanged.

namespace game {

enum class MissionType : int {
    None = 0,
    Pacifist = 1,
    KillEnemy = 2,
    StepOnEnemy = 3,
    HitBackFireball = 4,
    NearMissDragonFire = 5,
    HitFallingWildPig = 6,
    RunOverEnemy = 7,
    LetThemDoTheWork = 8,
    KillEnemyWithSpike = 9,
    KillEnemyWithFireball = 10,
    ChickenPassLevel = 11,
    PassLevel = 12,
    ScarePidgeon = 13,
    HitBackThwomp = 14,
    BreakFloor = 15,
    BreakFireballCube = 16,
    KillFromBelow = 17,
    BreakSpikeFromAbove = 18,
    BreakCrabFromAbove = 19,
    KillWhileFalling = 20,
    KillAllEnemiesInLevel = 21,
    DragonKillPigeon = 22,
    PassLevelNoCoins = 23,
    MakeTwoCombo = 24,
    MakeThreeCombo = 25,
    EscapeRurav = 26,
    EscapeRuravWithChicken = 27,
    BreakSpike = 28,
    KillEnemyWithGiftBox = 29,
    KillFirefly = 30,
    BreakWheelbarrows = 31,
    KillEnemiesWithBombs = 32,
    BecomeBest = 33,
};

}  // namespace game
