#pragma once
// The looks of the enemies, drawn facing right on the child "Body" of the model (the object their
// animator sits on), each inside a dark outline so that it stands out from every block colour: a red
// crab with its claws up, a pink warrior pig in a steel helmet with a spear, a bristly brown-pink
// wild boar with white tusks, a green baby dragon with orange wings and a black-and-orange spider
// with a pale rim. Each has a bright "tell" that shows only while it attacks.

#include <vector>

namespace engine {
class Object;
class Renderer;
}  // namespace engine

namespace game {

enum class EnemyLookKind { Crab, WarriorPig, WildPig, BabyDragon, Spider };

struct EnemyLook {
    engine::Object* Body = nullptr;
    // Shown only while an attack runs.
    engine::Renderer* Tell = nullptr;
    // Everything the look draws, for flashes.
    std::vector<engine::Renderer*> Surfaces;
};

// Draws the kind on model's child "Body" (made when missing) and the tell beside it.
EnemyLook AddEnemyLooks(engine::Object* model, EnemyLookKind kind);

}  // namespace game
