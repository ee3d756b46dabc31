/*
 * Checks the rhythm and reach of crushers, blocks that shoot out a head on an arm and pull it home
 * again. The physics clock sets the beat and each crusher's Offset shifts it, so the tests either
 * record launches over several seconds or move the beat to the next step and wait a fixed time.
 * The head and its arm hold grid cells while they are out and give them back on their return,
 * which is how the grid shows where they have been.
 */
#include <gtest/gtest.h>

#include <set>

#include "BlocksFixture.h"
#include "world/Direction.h"

using engine::Vector3;
using game::Coord;
using game::ThwompCube;

namespace {

class CrusherTest : public blockstest::BlocksTest {
protected:
    // The physics-step times at which each crusher's head set off, over some seconds.
    std::vector<std::vector<float>> Launches(const std::vector<ThwompCube*>& crushers, float seconds) {
        std::vector<std::vector<float>> out(crushers.size());
        std::vector<bool> was(crushers.size(), false);
        // Seconds become frames at 60 a second, and the heads are looked at after each one.
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            Frames(1);
            for (size_t i = 0; i < crushers.size(); ++i) {
                // Counts only the change into outward movement, so a head under way for many
                // frames gives one launch. The way back is left out, since the head is moving then
                // as well.
                const bool moving = crushers[i]->Head()->Moving() && !crushers[i]->Head()->Retreating();
                if (moving && !was[i]) out[i].push_back(engine::Time::FixedTime());
                was[i] = moving;
            }
        }
        return out;
    }
    static std::vector<Coord> ArmCells(const game::Thwomp* head) {
        std::vector<Coord> cells;
        // Starts at 1 because the first piece is not counted as arm. Pieces stay in the list when
        // the arm is in and are merely switched off, so an empty result means fully withdrawn.
        for (size_t i = 1; i < head->pieces.size(); ++i) {
            const engine::Object* piece = head->pieces[i].Get();
            if (piece && piece->ActiveSelf())
                cells.push_back(piece->GetComponent<game::WorldObject>()->Coord);
        }
        return cells;
    }
};

TEST_F(CrusherTest, CrushersAQuarterBeatApartFireThatFarApartAndOncePerPeriod) {
    game::TileMap* s = Build({"#T.T#", "#...#", "#...#", "#...#", "#...#", "#...#", "#ooo#"});
    auto* first = At<ThwompCube>({s->Index, 1, 0});
    auto* second = At<ThwompCube>({s->Index, 3, 0});
    second->Offset = 0.375f;
    const auto launches = Launches({first, second}, 4.6f);
    ASSERT_EQ(launches[0].size(), 3u);
    ASSERT_EQ(launches[1].size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        // At 60 steps a second 0.375 seconds is 22.5 steps, so the gap can be off by part of a
        // step. The period is exactly 90 steps, which allows the much tighter bound below.
        EXPECT_NEAR(launches[1][k] - launches[0][k], 0.375f, 1.0f / 60) << k;
        if (k > 0) {
            EXPECT_NEAR(launches[0][k] - launches[0][k - 1], 1.5f, 1e-3f) << k;
        }
    }
    EXPECT_GT(launches[0][0], 0.6f) << "the tremble comes first";
    EXPECT_LT(launches[0][0], 0.7f);
}

TEST_F(CrusherTest, AFreeHeadReachesFourCellsWithItsArmBehindAndComesHome) {
    game::TileMap* s = Build({"#T#", "#.#", "#.#", "#.#", "#.#", "#.#", "#.#", "#o#"});
    auto* crusher = At<ThwompCube>({s->Index, 1, 0});
    game::Thwomp* head = crusher->Head();
    // The tremble takes a little over 0.6 seconds, so by now the head has made its way out and
    // rests at the far end.
    Seconds(0.9f);
    EXPECT_EQ(head->Coord, Coord(s->Index, 1, 4));
    EXPECT_FALSE(head->Moving());
    EXPECT_EQ(At({s->Index, 1, 4}), head);
    // The cells run from the head back towards the source.
    EXPECT_EQ(ArmCells(head), (std::vector<Coord>{{s->Index, 1, 3}, {s->Index, 1, 2}, {s->Index, 1, 1}}));
    for (int y = 1; y <= 3; ++y)
        EXPECT_NE(At({s->Index, 1, y}), nullptr) << y;
    // Row 5 is open, so it is the head's own reach and not a block that ended the journey in row
    // 4.
    EXPECT_EQ(At({s->Index, 1, 5}), nullptr);
    Seconds(0.6f);
    EXPECT_EQ(head->Coord, head->StartCoord()) << "pulled back after the retreat delay";
    EXPECT_TRUE(ArmCells(head).empty());
    for (int y = 1; y <= 5; ++y)
        EXPECT_EQ(At({s->Index, 1, y}), nullptr) << y;
    EXPECT_EQ(At({s->Index, 1, 0}), crusher);
}

TEST_F(CrusherTest, TheBlockBesideTheSourceIsStruckAndOneFurtherOutStopsTheHead) {
    struct Case {
        std::vector<std::string> rows;
        int blockRow;
        bool struck;
        int headRow;
    };
    // An earth block in row 1 is broken and the head goes on to its full reach, row 4. The same
    // block in row 2 stops it in row 1. A coin in row 2 is taken, and the head goes on until the
    // stone in row 4 holds it in row 3.
    const Case cases[] = {
        {{"#T#", "#o#", "#.#", "#.#", "#.#", "#.#", "#X#"}, 1, true, 4},
        {{"#T#", "#.#", "#o#", "#.#", "#X#"}, 2, false, 1},
        {{"#T#", "#.#", "#$#", "#.#", "#X#"}, 2, true, 3},
    };
    for (const Case& c : cases) {
        game::TileMap* s = Build(c.rows);
        auto* crusher = At<ThwompCube>({s->Index, 1, 0});
        // The clock keeps running from case to case, so without this the launch would fall at a
        // different moment in each.
        crusher->Offset = engine::Time::FixedTime() + 0.5f / 60;  // its beat comes with the next step
        game::Thwomp* head = crusher->Head();
        game::WorldObject* block = At({s->Index, 1, c.blockRow});
        block->Coins = 2;
        Seconds(0.9f);
        EXPECT_EQ(block->Broken(), c.struck) << c.rows[c.blockRow];
        EXPECT_EQ(head->Coord, Coord(s->Index, 1, c.headRow)) << c.rows[c.blockRow];
        if (c.struck) {
            EXPECT_EQ(head->Coins, 2) << "its coins go to the head";
        }
        // Lets the head get home before the next case builds another section.
        Seconds(1);
    }
}

TEST_F(CrusherTest, TheCharacterStrikingTheHeadAgainstItsTravelSendsItBack) {
    struct Case {
        Vector3 blow;
        bool back;
    };
    for (const Case& c :
         {Case{Vector3::Up(), true}, Case{Vector3::Left(), false}, Case{Vector3::Down(), false}}) {
        missions.clear();
        game::TileMap* s = Build({"#T..#", "#...#", "#...#", "#...#", "#...#", "#...#", "#ooo#"});
        game::Digger* d = Spawn({s->Index, 3, 5});
        auto* crusher = At<ThwompCube>({s->Index, 1, 0});
        crusher->Offset = engine::Time::FixedTime() + 0.5f / 60;
        game::Thwomp* head = crusher->Head();
        // Chosen to catch the head in flight: the tremble is over, and the far end is not yet
        // reached.
        Seconds(0.7f);
        ASSERT_TRUE(head->Moving());
        head->OnHit(c.blow, d, nullptr);
        EXPECT_EQ(head->Retreating(), c.back);
        EXPECT_FALSE(head->Broken());
        EXPECT_EQ(missions.size(), c.back ? 1u : 0u);
        if (c.back) {
            EXPECT_EQ(missions.front(), game::MissionType::HitBackThwomp);
        }
        // About 1.5 seconds after the beat the head is home in every case, struck back or not.
        Seconds(0.8f);
        EXPECT_EQ(head->Coord, head->StartCoord());
        Seconds(1);
    }
}

TEST_F(CrusherTest, TheArmNeverUsesTheLastPieceVariantUnlessItIsTheOnlyOne) {
    struct Case {
        std::vector<std::string> variants;
        std::set<std::string> used;
    };
    const Case cases[] = {
        {{"A", "B", "Never"}, {"A(Clone)", "B(Clone)"}},
        {{"Only"}, {"Only(Clone)"}},
    };
    for (const Case& c : cases) {
        // Four crushers of five pieces give 20 choices to compare with the allowed names, which
        // carry the suffix that instantiation adds.
        for (int n = 0; n < 4; ++n) {
            // Replaced before Build, which makes the crusher from whatever the legend holds at
            // that moment.
            legend['T'] = blockstest::CrusherPrefab(c.variants);
            game::TileMap* s = Build({"#T#", "#.#"});
            game::Thwomp* head = At<ThwompCube>({s->Index, 1, 0})->Head();
            ASSERT_EQ(head->pieces.size(), 5u);
            for (const auto& piece : head->pieces)
                EXPECT_TRUE(c.used.count(piece->Name())) << piece->Name();
        }
    }
}

TEST_F(CrusherTest, ADisarmedCrusherKeepsItsHeadHomeForGood) {
    game::TileMap* s = Build({"#T#", "#.#", "#.#", "#.#", "#.#", "#.#", "#o#"});
    auto* crusher = At<ThwompCube>({s->Index, 1, 0});
    game::Thwomp* head = crusher->Head();
    Seconds(0.75f);
    ASSERT_NE(head->Coord, head->StartCoord());
    crusher->Disarm();
    // No frame has run since Disarm, so the head and its arm are withdrawn within the call itself.
    EXPECT_EQ(head->Coord, head->StartCoord());
    EXPECT_TRUE(ArmCells(head).empty());
    for (int y = 1; y <= 5; ++y)
        EXPECT_EQ(At({s->Index, 1, y}), nullptr) << y;
    // More than two periods of 1.5 seconds, so an armed crusher would have launched again.
    Seconds(4);
    EXPECT_EQ(head->Coord, head->StartCoord());
    EXPECT_FALSE(head->Moving());
}

TEST_F(CrusherTest, ACrusherMirroredWithItsSectionFiresTheOtherWay) {
    // Lay sets the blocks without starting the section, so the direction and the mirroring can be
    // set before Start makes them count.
    game::TileMap* s = Lay({"#T.....#"});
    auto* crusher = At<ThwompCube>({s->Index, 1, 0});
    crusher->Direction = Vector3::Left();
    s->Flipped = true;
    Start(s);
    EXPECT_TRUE(game::Direction::Same(crusher->CurrentDirection(), Vector3::Right()));
    Seconds(0.9f);
    // Four cells to the right of the source in column 1 is column 5.
    EXPECT_EQ(crusher->Head()->Coord, Coord(s->Index, 5, 0));
}

}  // namespace
