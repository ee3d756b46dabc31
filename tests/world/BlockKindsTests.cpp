#include <gtest/gtest.h>

#include <set>

#include "content/BlockKinds.h"
#include "engine/physics/BoxCollider2D.h"
#include "objects/Breakable.h"
#include "objects/BarsCube.h"
#include "objects/Coin.h"
#include "objects/CrackedCube.h"
#include "objects/Spike.h"
#include "support/EngineFixture.h"
#include "world/ObjectKinds.h"
#include "world/TileMap.h"
#include "world/WorldObject.h"

namespace {

class BlockKindsTest : public testsupport::EngineTest {};

TEST_F(BlockKindsTest, SpecialKindsCarryTheirBehaviour) {
    game::RegisterBlockKinds();
    auto build = [](const char* name) { return game::ObjectKinds::Find(name)->Build(nullptr); };
    auto* cracked = build("CrackedCube")->GetComponent<game::CrackedCube>();
    ASSERT_NE(cracked, nullptr);
    EXPECT_TRUE(cracked->CrackingAudio);
    EXPECT_TRUE(cracked->CrackingParticles);
    EXPECT_NE(build("Spike")->GetComponent<game::Spike>(), nullptr);
    auto* bars = build("BarsCube")->GetComponent<game::BarsCube>();
    ASSERT_NE(bars, nullptr);
    EXPECT_TRUE(bars->LightRays[0] && bars->LightRays[1]);
}

TEST_F(BlockKindsTest, EveryKindIsAGridObjectWithAnIdOfItsOwn) {
    game::RegisterBlockKinds();
    struct Case {
        const char* name;
        bool breakable, hermetic, trigger;
    } cases[] = {
        {"Cube", true, true, false},      {"UnbreakableCube", false, true, false},
        {"SideWall", false, true, false}, {"CrackedCube", true, true, false},
        {"PushCube", true, true, false},  {"CoinCube", true, false, true},
        {"GiftCube", true, true, false},  {"Spike", true, false, true},
        {"BarsCube", true, true, false},
    };
    std::set<std::string> ids;
    for (const auto& c : cases) {
        auto prefab = game::ObjectKinds::Find(c.name);
        ASSERT_TRUE(prefab) << c.name;
        engine::Object* o = prefab->Build(nullptr);
        EXPECT_EQ(o->Name(), c.name);
        auto* wo = o->GetComponent<game::WorldObject>();
        ASSERT_NE(wo, nullptr) << c.name;
        EXPECT_EQ(static_cast<bool>(wo->Breakable), c.breakable) << c.name;
        EXPECT_EQ(wo->Hermetic, c.hermetic) << c.name;
        ASSERT_NE(wo->GetCollider(), nullptr) << c.name;
        EXPECT_EQ(wo->GetCollider()->IsTrigger, c.trigger) << c.name;
        EXPECT_EQ(wo->TemplateId.size(), 32u) << c.name;
        EXPECT_EQ(wo->TemplateId.find_first_not_of("0123456789abcdef"), std::string::npos) << c.name;
        ids.insert(wo->TemplateId);
    }
    EXPECT_EQ(ids.size(), std::size(cases));
    EXPECT_NE(game::ObjectKinds::Find("CoinCube")->Build(nullptr)->GetComponent<game::Coin>(), nullptr);
    EXPECT_TRUE(game::TileMap::Matches(game::BlockIds::SideWall, game::BlockIds::UnbreakableCube));
    EXPECT_FALSE(game::TileMap::Matches(game::BlockIds::Cube, game::BlockIds::CrackedCube));
}

}  // namespace
