/*
 * Registers the block kinds, builds their prefabs with no parent and checks the objects that come
 * out, then checks that the tables and the registry agree. Each test calls the registration itself
 * before its first lookup, because Find, With and Legend answer from what has been registered. The
 * first two tests look at built objects: their components, colliders and template ids. The last
 * two look at the data the section grids rely on: which kinds serve as templates, walls and
 * floors, and which letter stands for which kind once the enemies have joined the blocks.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "content/BlockKinds.h"
#include "content/EnemyKinds.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "objects/ArrowSource.h"
#include "objects/BarsCube.h"
#include "objects/CrackedCube.h"
#include "objects/FallingSpikeCube.h"
#include "objects/Fireball.h"
#include "objects/MovingCube.h"
#include "objects/PushCube.h"
#include "objects/SmashCube.h"
#include "objects/Spike.h"
#include "objects/SquashFollowCube.h"
#include "objects/Thwomp.h"
#include "objects/ThwompCube.h"
#include "support/EngineFixture.h"
#include "world/Breakable.h"
#include "world/Coin.h"
#include "world/Direction.h"
#include "world/ObjectKinds.h"
#include "world/Projectile.h"
#include "world/TileMap.h"
#include "world/Walker.h"
#include "world/WorldObject.h"

namespace {

class BlockKindsTest : public testsupport::EngineTest {};

TEST_F(BlockKindsTest, SpecialKindsCarryTheirBehaviour) {
    game::RegisterBlockKinds();
    // Builds a fresh object on each call, so two calls with one name give two separate objects.
    // The result of Find is dereferenced straight away, so the name must already be registered.
    auto build = [](const char* name) { return game::ObjectKinds::Find(name)->Build(nullptr); };
    auto* cracked = build("CrackedCube")->GetComponent<game::CrackedCube>();
    ASSERT_NE(cracked, nullptr);
    EXPECT_TRUE(cracked->CrackingAudio);
    EXPECT_TRUE(cracked->CrackingParticles);
    EXPECT_NE(build("Spike")->GetComponent<game::Spike>(), nullptr);
    auto* bars = build("BarsCube")->GetComponent<game::BarsCube>();
    ASSERT_NE(bars, nullptr);
    EXPECT_TRUE(bars->LightRays[0] && bars->LightRays[1]);
    // The moving blocks come with their movers and the parts they make at play.
    EXPECT_TRUE(build("PushCube")->GetComponent<game::PushCube>()->Walker);
    EXPECT_TRUE(build("SmashCube")->GetComponent<game::SmashCube>()->Projectile);
    EXPECT_TRUE(build("FallingSpikeCube")->GetComponent<game::FallingSpikeCube>()->Projectile);
    auto* shooter = build("ArrowSource")->GetComponent<game::ArrowSource>();
    ASSERT_NE(shooter, nullptr);
    // The template is a prefab and not yet an object, so it has to be built before its parts can
    // be seen. The ASSERT ends the test before the next line would build from an empty reference.
    ASSERT_TRUE(shooter->BulletTemplate);
    engine::Object* fireball = shooter->BulletTemplate->Build(nullptr);
    ASSERT_NE(fireball->GetComponent<game::Fireball>(), nullptr);
    EXPECT_TRUE(fireball->GetComponent<game::Fireball>()->Projectile);
    auto* crusher = build("ThwompCube")->GetComponent<game::ThwompCube>();
    ASSERT_NE(crusher, nullptr);
    ASSERT_TRUE(crusher->ThwompTemplate);
    // The crusher, like the shooter, only holds a template. The head is built here on its own to
    // show that it brings its projectile and the three pieces it can choose from.
    auto* head = crusher->ThwompTemplate->Build(nullptr)->GetComponent<game::Thwomp>();
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->Projectile);
    EXPECT_EQ(head->PossiblePieces.size(), 3u);
    // The side variant shares the ThwompCube component with the plain one, so its direction is
    // what is checked here.
    EXPECT_TRUE(game::Direction::Same(build("ThwompCubeSide")->GetComponent<game::ThwompCube>()->Direction,
                                      engine::Vector3::Right()));
    EXPECT_NE(build("SquashFollowCube")->GetComponent<game::SquashFollowCube>(), nullptr);
    EXPECT_NE(build("MovingCube")->GetComponent<game::MovingCube>(), nullptr);
}

TEST_F(BlockKindsTest, EveryKindIsAGridObjectWithAnIdOfItsOwn) {
    game::RegisterBlockKinds();
    // The expected traits of each kind. In these rows a kind is a trigger exactly when it is not
    // hermetic: CoinCube and Spike are the two such kinds. A kind added to this list is also
    // counted in the id check after the loop.
    struct Case {
        const char* name;
        bool breakable, hermetic, trigger;
    } cases[] = {
        {"Cube", true, true, false},
        {"UnbreakableCube", false, true, false},
        {"SideWall", false, true, false},
        {"CrackedCube", true, true, false},
        {"PushCube", true, true, false},
        {"CoinCube", true, false, true},
        {"GiftCube", true, true, false},
        {"Spike", true, false, true},
        {"BarsCube", true, true, false},
        {"SmashCube", false, true, false},
        {"SmashCubeSide", false, true, false},
        {"FallingSpikeCube", true, true, false},
        {"SquashFollowCube", true, true, false},
        {"MovingCube", false, true, false},
        {"ThwompCube", false, true, false},
        {"ThwompCubeSide", false, true, false},
        {"ArrowSource", true, true, false},
        {"StoreCube", true, true, false},
    };
    // A set drops duplicates, so two kinds sharing one id would leave it with 17 entries against
    // the 18 cases.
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
        // Together with the length check this demands exactly 32 lowercase hex digits. An
        // uppercase digit fails too, since find_first_not_of would return its position instead of
        // npos.
        EXPECT_EQ(wo->TemplateId.find_first_not_of("0123456789abcdef"), std::string::npos) << c.name;
        ids.insert(wo->TemplateId);
    }
    EXPECT_EQ(ids.size(), std::size(cases));
    EXPECT_NE(game::ObjectKinds::Find("CoinCube")->Build(nullptr)->GetComponent<game::Coin>(), nullptr);
    auto id = [](const char* name) { return game::FindBlockKind(name)->TemplateId; };
    // Matching is looser than equality: the side wall and the unbreakable cube have different ids,
    // as the set above requires, and still match. The cube and the cracked cube must stay apart.
    EXPECT_TRUE(game::TileMap::Matches(id("SideWall"), id("UnbreakableCube")));
    EXPECT_FALSE(game::TileMap::Matches(id("Cube"), id("CrackedCube")));
}

// The table is where the world, the section grids and the game's lookups by name get the kinds: the
// names the game asks for are there, one side wall, the revival's floors, and one letter per kind.
TEST_F(BlockKindsTest, TheTableGivesTheWorldItsTemplatesWallsFloorsAndLetters) {
    game::RegisterBlockKinds();
    // Returning a set makes the comparisons below independent of the order in which the kinds were
    // registered.
    auto names = [](const std::vector<engine::PrefabRef>& prefabs) {
        std::set<std::string> out;
        for (const auto& p : prefabs)
            out.insert(p->Name());
        return out;
    };
    // With takes a pointer to a member of ObjectKind and picks kinds by it. The block templates
    // are checked by inclusion, so further kinds may join them, while the side wall and floor sets
    // must match exactly and fail on an extra entry.
    const std::set<std::string> templates = names(game::ObjectKinds::With(&game::ObjectKind::Block));
    for (const char* looked : {"Cube", "UnbreakableCube", "CrackedCube", "PushCube", "CoinCube", "GiftCube"})
        EXPECT_TRUE(templates.count(looked)) << looked;
    EXPECT_EQ(names(game::ObjectKinds::With(&game::ObjectKind::SideWall)), std::set<std::string>{"SideWall"});
    EXPECT_EQ(names(game::ObjectKinds::With(&game::ObjectKind::Floor)),
              (std::set<std::string>{"Cube", "UnbreakableCube"}));

    const game::SectionLegend legend = game::ObjectKinds::Legend();
    EXPECT_TRUE(legend.at(game::ObjectKinds::EmptyLetter).Empty);
    std::set<char> letters;
    for (const game::BlockKind& kind : game::BlockKindTable()) {
        // A letter of zero means the kind has none, so it makes no claim and needs no legend
        // entry.
        if (!kind.Letter) continue;
        EXPECT_TRUE(letters.insert(kind.Letter).second) << kind.Name << ": '" << kind.Letter << "' is taken";
        EXPECT_NE(kind.Letter, game::ObjectKinds::EmptyLetter) << kind.Name;
        EXPECT_EQ(legend.at(kind.Letter).Prototype.Kind, kind.Name);
        EXPECT_EQ(legend.at(kind.Letter).Prototype.Prefab, game::ObjectKinds::Find(kind.Name));
    }
}

// The enemies share the grids with the blocks: no letter may stand for two kinds, or a section would
// quietly build the one registered last. A kind registered with a taken letter keeps none.
TEST_F(BlockKindsTest, BlocksAndEnemiesNeverShareALetter) {
    game::RegisterBlockKinds();
    game::RegisterEnemyKinds();
    std::map<char, std::string> owner;
    // emplace leaves an existing entry alone, so on a clash the iterator points at the first owner
    // and the message can name both kinds.
    auto claim = [&owner](const char* name, char letter) {
        if (!letter) return;
        const auto [it, fresh] = owner.emplace(letter, name);
        EXPECT_TRUE(fresh) << name << ": '" << letter << "' already stands for " << it->second;
    };
    for (const game::BlockKind& kind : game::BlockKindTable())
        claim(kind.Name, kind.Letter);
    for (const game::EnemyKind& kind : game::EnemyKindTable())
        claim(kind.Name, kind.Letter);
    // Taken after both registrations, so that a letter overwritten by the enemies would show up as
    // the wrong kind name.
    const game::SectionLegend legend = game::ObjectKinds::Legend();
    for (const auto& [letter, name] : owner)
        EXPECT_EQ(legend.at(letter).Prototype.Kind, name) << letter;

    // Read just before the clash is provoked, so the difference counts only what Register reports
    // and not earlier errors.
    const int errors = engine::Log::ErrorCount();
    game::ObjectKind impostor;
    // The builder returns null, which does no harm here because this prefab is registered but not
    // built.
    impostor.Prefab = engine::MakePrefab("Impostor", [](engine::Object*) { return nullptr; });
    impostor.Letter = 'o';
    game::ObjectKinds::Register(std::move(impostor));
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 1);
    // The letter still leads to the first kind that took it: Cube keeps 'o' and the latecomer does
    // not replace it.
    EXPECT_EQ(game::ObjectKinds::Legend().at('o').Prototype.Kind, "Cube");
}

}  // namespace
