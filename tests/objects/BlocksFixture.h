#pragma once
// The character's grid world with the moving blocks as the game builds them (their projectile or
// walker, a breaking companion), under letters of their own.

#include "objects/ArrowSource.h"
#include "objects/FallingSpikeCube.h"
#include "objects/Fireball.h"
#include "objects/PushCube.h"
#include "objects/SmashCube.h"
#include "objects/SquashFollowCube.h"
#include "objects/Thwomp.h"
#include "objects/ThwompCube.h"
#include "player/DiggerFixture.h"
#include "world/Projectile.h"

namespace blockstest {

// A grid block of type T with a projectile.
template <typename T>
engine::PrefabRef Shooting(const std::string& name, bool breakable = true) {
    return engine::MakePrefab(name, [=](engine::Object* parent) {
        engine::Object* o = playertest::Kind<T>(name, breakable, true)->Build(parent);
        auto* wo = o->GetComponent<T>();
        wo->Projectile = o->AddComponent<game::Projectile>();
        return o;
    });
}

inline engine::PrefabRef PushPrefab() {
    return engine::MakePrefab("PushCube", [](engine::Object* parent) {
        engine::Object* o = playertest::Kind<game::PushCube>("PushCube", true, true)->Build(parent);
        o->GetComponent<game::PushCube>()->Walker = o->AddComponent<game::Walker>();
        return o;
    });
}

inline engine::PrefabRef FireballPrefab() {
    return engine::MakePrefab("Fireball", [](engine::Object* parent) {
        engine::Object* o = playertest::Kind<game::Fireball>("Fireball", true, false)->Build(parent);
        o->GetComponent<game::Fireball>()->Projectile = o->AddComponent<game::Projectile>();
        return o;
    });
}

inline engine::PrefabRef ShooterPrefab(engine::PrefabRef bullet) {
    return engine::MakePrefab("ArrowSource", [bullet](engine::Object* parent) {
        engine::Object* o = playertest::Kind<game::ArrowSource>("ArrowSource", true, true)->Build(parent);
        o->GetComponent<game::ArrowSource>()->BulletTemplate = bullet;
        return o;
    });
}

// A crusher whose arm is drawn from pieces, each a solid grid object named after its variant.
inline engine::PrefabRef CrusherPrefab(std::vector<std::string> variants = {"Arm", "Unused"}) {
    std::vector<engine::PrefabRef> pieces;
    for (const auto& name : variants)
        pieces.push_back(playertest::Kind<game::WorldObject>(name, false, true));
    auto head = engine::MakePrefab("Thwomp", [pieces](engine::Object* parent) {
        engine::Object* o = playertest::Kind<game::Thwomp>("Thwomp", false, true)->Build(parent);
        auto* thwomp = o->GetComponent<game::Thwomp>();
        thwomp->Projectile = o->AddComponent<game::Projectile>();
        thwomp->PossiblePieces = pieces;
        return o;
    });
    return engine::MakePrefab("ThwompCube", [head](engine::Object* parent) {
        engine::Object* o = playertest::Kind<game::ThwompCube>("ThwompCube", false, true)->Build(parent);
        o->GetComponent<game::ThwompCube>()->ThwompTemplate = head;
        return o;
    });
}

class BlocksTest : public playertest::DiggerWorldTest {
protected:
    BlocksTest() {
        legend['S'] = Shooting<game::SmashCube>("SmashCube");
        legend['F'] = Shooting<game::FallingSpikeCube>("FallingSpikeCube");
        legend['p'] = PushPrefab();
        legend['A'] = ShooterPrefab(FireballPrefab());
        legend['T'] = CrusherPrefab();
        legend['Q'] = playertest::Kind<game::SquashFollowCube>("SquashFollowCube", true, true);
        worldHost->NotifyBreak = [this](game::WorldObject& wo, const engine::Vector3&) {
            creditedBreaks.push_back(&wo);
        };
    }
    // Rows of a section repeated: a tall column is many rows of the same text.
    static std::vector<std::string> Rows(std::initializer_list<std::pair<int, std::string>> parts) {
        std::vector<std::string> rows;
        for (const auto& [n, row] : parts)
            rows.insert(rows.end(), static_cast<size_t>(n), row);
        return rows;
    }

    // Every fireball in the world, flying, exploding or idle.
    std::vector<game::Fireball*> Fireballs() const {
        return worldObject->GetComponentsInChildren<game::Fireball>(true);
    }
    static std::vector<game::Fireball*> Fireballs(game::TileMap* s) {
        return s->Owner().GetComponentsInChildren<game::Fireball>(true);
    }

    std::vector<game::WorldObject*> creditedBreaks;
};

}  // namespace blockstest
