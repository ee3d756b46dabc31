#pragma once
// The character's grid world with the moving blocks as the game builds them (their projectile or
// walker, a breaking companion), under letters of their own.

#include "objects/FallingSpikeCube.h"
#include "objects/PushCube.h"
#include "objects/SmashCube.h"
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

class BlocksTest : public playertest::DiggerWorldTest {
protected:
    BlocksTest() {
        legend['S'] = Shooting<game::SmashCube>("SmashCube");
        legend['F'] = Shooting<game::FallingSpikeCube>("FallingSpikeCube");
        legend['p'] = PushPrefab();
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

    std::vector<game::WorldObject*> creditedBreaks;
};

}  // namespace blockstest
