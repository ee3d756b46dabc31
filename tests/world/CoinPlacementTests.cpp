/*
 * Checks where coins may be placed in a section, how many are bought and which sections receive
 * them. Most tests write a small grid, turn it into a section with Place and call the world's coin
 * steps directly, with scripted random draws where the outcome depends on chance. The last test
 * runs the whole world instead, to compare the first load with sections streamed later. Coins are
 * found afterwards by scanning the tile matrix, and the pool shows whether any were handed back.
 */
#include <gtest/gtest.h>

#include <set>

#include "StreamFixture.h"
#include "objects/ArrowSource.h"
#include "objects/ThwompCube.h"
#include "world/Coin.h"
#include "world/WorldRandom.h"

using game::Coord;

namespace {

// Makes a bare object with one hazard component and uses the name as its template id, so T must
// have a TemplateId.
template <typename T>
engine::PrefabRef HazardKind(const std::string& name) {
    return engine::MakePrefab(name, [name](engine::Object* parent) {
        engine::Object* o = engine::Object::Create(name, parent);
        o->AddComponent<T>()->TemplateId = name;
        return o;
    });
}

class CoinPlacementTest : public streamtest::StreamTest {
protected:
    CoinPlacementTest() {
        game::ObjectKinds::Register(HazardKind<game::ArrowSource>("TestShooter"));
        game::ObjectKinds::Register(HazardKind<game::ThwompCube>("TestCrusher"));
        WorldTemplates();
        // Twenty coins are made ahead of time, so a test that places only a few can take them from
        // the pool without creating objects.
        pool->WarmUp(game::Coin::PoolKey, world->FindTemplate(game::Coin::PoolKey), 20);
    }
    // A section from grid rows, placed below the stack without the world running.
    game::TileMap* Place(const std::vector<std::string>& rows, const std::string& flags = "{}") {
        // Joins the rows into a JSON array of strings. The width comes from the first row, so
        // there must be at least one row and all must be equally long.
        std::string grid;
        for (const auto& r : rows)
            grid += std::string(grid.empty() ? "" : ", ") + "\"" + r + "\"";
        auto prefab =
            Section(R"({"name": "Test", "list": "Sections", "width": )" + std::to_string(rows[0].size()) +
                    R"(, "tags": [], "legend": {"A": "TestShooter", "T": "TestCrusher"}, "flags": )" +
                    MergeFlags(flags) + R"(, "grid": [)" + grid + "]}");
        // Must be read before the new section is appended, or the section would be given itself as
        // its predecessor.
        game::TileMap* previous = world->Sections.empty() ? nullptr : world->Sections.back().Get();
        game::TileMap* section = world->GenerateSection(world->TakeSectionCopy(prefab));
        world->Sections.emplace_back(section);
        world->InitializeSection(section, previous, 1);
        return section;
    }
    // Turns flipping off so that columns stay as written in the grid. Other flags are kept by
    // cutting the closing brace and appending: {"DisableCoins": true} becomes {"DisableCoins":
    // true, "Flippable": false}. The empty object is handled apart, since appending there would
    // leave a leading comma.
    static std::string MergeFlags(const std::string& flags) {
        return flags == "{}" ? R"({"Flippable": false})"
                             : flags.substr(0, flags.size() - 1) + R"(, "Flippable": false})";
    }
    std::vector<Coord> CoinCells(const game::TileMap* section) const {
        std::vector<Coord> out;
        for (int y = 0; y < section->Rows; ++y) {
            for (int x = 0; x < section->Columns; ++x) {
                // The cast gives null for an empty cell as well as for other objects, so no
                // separate check is needed. Cells are listed row by row from the top.
                if (dynamic_cast<game::Coin*>(section->TileMatrix.Get(x, y)))
                    out.push_back({section->Index, x, y});
            }
        }
        return out;
    }
};

TEST_F(CoinPlacementTest, CandidatesLieBetweenTheWallsAwayFromHazardsAndOutOfWalledInCells) {
    game::TileMap* s = Place({
        "#ooooo#",
        "#.....#",  // every cell between the walls
        "#ooooo#",
        "#X.X..#",  // not the cell between two unbreakable blocks
        "#ooooo#",
        "#oX.Xo#",  // walled in itself
        "#oo.oo#",  // not walled in, but the cell above it is
        "#ooooo#",
        "#..A..#",  // a shooter anywhere in the row: none at all
        "#ooooo#",
        "#T....#",  // a crusher likewise
    });
    std::vector<std::vector<Coord>> rows;
    world->ProcessSection(s, rows);
    const int i = s->Index;
    // Rows without candidates leave no empty entry, so eleven grid rows give two lists. In row 3,
    // column 2 drops out between the blocks at 1 and 3, while columns 4 and 5 remain.
    EXPECT_EQ(rows, (std::vector<std::vector<Coord>>{
                        {{i, 1, 1}, {i, 2, 1}, {i, 3, 1}, {i, 4, 1}, {i, 5, 1}},
                        {{i, 4, 3}, {i, 5, 3}},
                    }));
    EXPECT_TRUE(world->UnbreakableSides({i, 2, 3}));
    EXPECT_FALSE(world->UnbreakableSides({i, 0, 1})) << "a wall itself is not walled in";
    EXPECT_FALSE(world->UnbreakableSides({i, 1, -1})) << "beyond the stack there are no neighbours";
}

TEST_F(CoinPlacementTest, AStreamedSectionBuysFiftyCoinsInAtMostAHundredAttempts) {
    // Fifteen rows of four candidates that cannot wall each other in.
    std::vector<std::string> grid;
    for (int r = 0; r < 15; ++r) {
        grid.push_back("#.o.o.o.#");
        grid.push_back("#ooooooo#");
    }
    struct Case {
        std::string name;
        std::deque<double> draws;
        size_t coins;
        int drawsLeft;
    };
    // Each attempt draws a row and then a candidate in it. Fifteen rows of four give 60 pairs, or
    // 120 draws, which is more than the budget of 50 coins can use.
    std::deque<double> everyRowInTurn;
    for (int r = 0; r < 15; ++r) {
        for (int k = 0; k < 4; ++k)
            everyRowInTurn.insert(everyRowInTurn.end(), {double(r), 0.0});
    }
    // Four coins cost eight draws, and the other 96 attempts cost one each because the empty row
    // ends them early: 104 in all.
    std::deque<double> alwaysTheFirstRow(300, 0.0);
    const Case cases[] = {
        // The budget of 50 is spent: 50 attempts of two draws each.
        {"budget", everyRowInTurn, 50, 120 - 100},
        // The first row empties after four coins; the other 96 attempts draw an empty row and stop at 100.
        {"attempts", alwaysTheFirstRow, 4, 300 - 104},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::TileMap* s = Place(grid);
        // Made after Place, so the script is spent on the coins and not on building the section.
        game::ScriptedWorldRandom draws(c.draws);
        world->SpawnCoins(s);
        EXPECT_EQ(CoinCells(s).size(), c.coins);
        EXPECT_EQ(draws.Remaining(), c.drawsLeft);
    }
}

TEST_F(CoinPlacementTest, ACoinThatWallsInTheNextCandidateSendsItsCoinBackToThePool) {
    // The candidates are columns 2 and 3. The first coin lands in column 2, which leaves column 3
    // between that coin and the block in column 4, so the second attempt keeps nothing.
    game::TileMap* s = Place({"#X..X#", "#oooo#"});
    const int idle = pool->IdleCount(game::Coin::PoolKey);
    const size_t objects = engine.Objects().LiveObjectCount();
    game::ScriptedWorldRandom draws({0, 0, 0, 0});
    world->SpawnCoins(s);
    EXPECT_EQ(CoinCells(s), (std::vector<Coord>{{s->Index, 2, 0}}));
    // Only one coin is missing from the pool although two attempts were made.
    EXPECT_EQ(pool->IdleCount(game::Coin::PoolKey), idle - 1);
    EXPECT_EQ(engine.Objects().LiveObjectCount(), objects) << "nothing made, nothing destroyed";
}

TEST_F(CoinPlacementTest, TheFirstLoadSkipsFlaggedSectionsAndTheTopOneWhileStreamedOnesAlwaysGetCoins) {
    struct Case {
        const char* flags;
        bool coinsAtFirstLoad;
    } cases[] = {
        {"{}", true},
        {R"({"DisableCoins": true})", false},
        {R"({"IsTransition": true})", false},
        {R"({"IsTutorial": true})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        OneKindOfLevel(PlainSection("Flagged5", 6, c.flags));
        world->Restart();
        ASSERT_TRUE(UntilReady());
        EXPECT_TRUE(CoinCells(world->Sections[0].Get()).empty()) << "never the top section";
        size_t coins = 0;
        // Starts at 1 because the top section, checked just above, gets no coins whatever its
        // flags.
        for (size_t i = 1; i < world->Sections.size(); ++i)
            coins += CoinCells(world->Sections[i].Get()).size();
        EXPECT_EQ(coins > 0, c.coinsAtFirstLoad);
        // A section streamed after the load gets coins even when its flags kept them away at the
        // first load.
        world->CreateNewSection(false);
        EXPECT_FALSE(CoinCells(world->Sections.back().Get()).empty());
    }
}

}  // namespace
