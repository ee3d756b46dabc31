/*
 * Sets off bombs in small worlds drawn as rows of text and checks what the fire struck. Each test
 * builds a section, spawns the character, gives it bombs and presses the button, which reads the
 * bomb count and starts the blast. The results come from two kinds of test block that note their
 * blows, and from the list of cells kept by the button's bomb object. Coordinates are section,
 * column and row, with rows counted downwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/BombPrefab.h"
#include "engine/loop/Time.h"
#include "game/GameTime.h"
#include "objects/Bomb.h"
#include "objects/FinalDragonHitBox.h"
#include "objects/StoreCube.h"
#include "player/DiggerFixture.h"
#include "ui/BombButton.h"

using engine::Vector3;
using game::Coord;

namespace {

// A solid block that remembers every blow it takes, and breaks at the first.
class Recorder : public game::WorldObject {
public:
    std::vector<Vector3> Blows;
    std::vector<game::WorldObject*> Hitters;
    // Notes the blow before the base class handles it, so the record is complete whatever breaking
    // does to the block.
    void OnHit(const Vector3& direction, game::WorldObject* hitter, game::WorldObject* medium) override {
        Blows.push_back(direction);
        Hitters.push_back(hitter);
        game::WorldObject::OnHit(direction, hitter, medium);
    }
};

// A cell of the boss's body that counts the blows passed on to the boss.
class CountingHitBox : public game::FinalDragonHitBox {
public:
    // Static because each cell of the body is a separate object and the tests want one total; the
    // fixture's constructor therefore has to zero it for every test.
    static inline int Hits = 0;
    // Leaves out the base handling, so the blow is counted and goes no further.
    void OnHit(const Vector3&, game::WorldObject*, game::WorldObject*) override { ++Hits; }
};

class BombTest : public playertest::DiggerWorldTest {
protected:
    // The legend must be filled before a test calls Build, which turns the letters of the rows
    // into these kinds.
    BombTest() {
        legend['R'] = playertest::Kind<Recorder>("Recorder", true, true);
        legend['E'] = playertest::Kind<game::Enemy>("Enemy", true, false);
        legend['m'] = game::ObjectKinds::Find("StoreCube");
        legend['H'] = playertest::Kind<CountingHitBox>("HitBox", false, true);
        CountingHitBox::Hits = 0;
        button = Make("BombsButton")->AddComponent<game::BombButton>();
        button->BombTemplate = game::BombPrefab();
    }
    // The blast slows the game down, and that state is global, so it is put back before another
    // test starts.
    ~BombTest() override { game::GameTime::Reset(); }

    // The button pressed with the character's bombs, and the blast played out.
    void Blast() {
        button->OnClick();
        // Long enough for the slow motion to run out, as the first test checks after a similar
        // wait.
        Seconds(3);
    }

    game::BombButton* button = nullptr;
};

TEST_F(BombTest, WithoutBombsThePressDoesNothingWithOneTheCounterShowsNoneLeft) {
    game::TileMap* s = Build({"#...#", "#.R.#", "#ooo#"});
    game::Digger* d = Spawn({s->Index, 1, 1});
    auto* text = Make("Count")->AddComponent<game::LocalizedText>();
    button->CountText = text;
    Frames(2);
    ASSERT_NE(button->BombObject(), nullptr) << "the bomb is made at the start";
    EXPECT_EQ(text->Text(), "0");

    button->OnClick();
    Seconds(2);
    EXPECT_FALSE(At<Recorder>({s->Index, 2, 1})->Broken());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "no slow motion either";

    // The press lowers the count at once, but the text follows only with the next frame, hence the
    // single frame before each reading of it.
    d->Bombs = 1;
    Frames(1);
    EXPECT_EQ(text->Text(), "1");
    button->OnClick();
    EXPECT_EQ(d->Bombs, 0);
    Frames(1);
    EXPECT_EQ(text->Text(), "0");
    Seconds(0.2f);
    EXPECT_LT(engine::Time::TimeScale(), 0.5f) << "time slows down while the fire spreads";
    Seconds(3);
    EXPECT_TRUE(At<Recorder>({s->Index, 2, 1}) == nullptr) << "the block beside the character went";
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f) << "and time is back to normal";
}

// The character at (2, 0) has the coin on its left and the recorder below. The enemy at (1, 1) is
// diagonal to it, so its death shows that the fire goes beyond the four neighbouring cells.
TEST_F(BombTest, TheBlastStrikesAroundTheCharacterInItsNameButNeverTheCharacter) {
    game::TileMap* s = Build({"#$..#", "#ERo#", "#.oo#"});
    game::Digger* d = Spawn({s->Index, 2, 0});
    d->Bombs = 1;
    auto* recorder = At<Recorder>({s->Index, 2, 1});
    auto* foe = At<game::Enemy>({s->Index, 1, 1});
    const int coins = d->Coins;
    Blast();

    EXPECT_FALSE(d->IsDead);
    ASSERT_EQ(recorder->Hitters.size(), 1u) << "struck once";
    EXPECT_EQ(recorder->Hitters[0], d);
    EXPECT_EQ(recorder->Blows[0], Vector3::Down()) << "from the character's cell above it";
    EXPECT_TRUE(foe->Broken());
    EXPECT_EQ(d->Coins, coins + 1) << "the coin beside it was credited to the character";
    EXPECT_EQ(std::count(missions.begin(), missions.end(), game::MissionType::KillEnemiesWithBombs), 1);
    const auto& reached = button->BombObject()->Exploded();
    EXPECT_EQ(reached.front(), Coord(s->Index, 2, 0)) << "the character's own cell is marked first";
}

TEST_F(BombTest, SolidBlocksStopTheFireWhichStillReachesWhatLiesBehindThemAnotherWay) {
    // The character at (2, 1): stone right of it, the recorder behind the stone, open sky above.
    game::TileMap* s = Build({"#.....#", "#..XR.#", "#ooXXX#"});
    Spawn({s->Index, 2, 1})->Bombs = 1;
    auto* behind = At<Recorder>({s->Index, 4, 1});
    auto* stone = At({s->Index, 3, 1});
    Blast();

    EXPECT_EQ(At({s->Index, 3, 1}), stone) << "the stone stands";
    ASSERT_EQ(behind->Blows.size(), 1u) << "the fire came round over the stone";
    // A downward blow means that the fire entered (4, 1) from (4, 0), not from the stone at (3,
    // 1).
    EXPECT_EQ(behind->Blows[0], Vector3::Down());
    // The earth under the character was struck and stopped the fire going down: the stone under the
    // stone is never reached from below it.
    const auto& reached = button->BombObject()->Exploded();
    EXPECT_EQ(std::count(reached.begin(), reached.end(), Coord(s->Index, 2, 2)), 1);
    EXPECT_EQ(std::count(reached.begin(), reached.end(), Coord(s->Index, 2, 3)), 0);
}

TEST_F(BombTest, StoreBlocksAreSparedAndTheBossIsStruckOnceAtMost) {
    game::TileMap* s = Build({"#HmH.#", "#.H..#", "#ooRo#"});
    game::Digger* d = Spawn({s->Index, 4, 1});
    d->Bombs = 2;
    auto* store = At<game::StoreCube>({s->Index, 2, 0});
    Blast();

    EXPECT_EQ(CountingHitBox::Hits, 1) << "three cells of the boss's body in reach";
    EXPECT_FALSE(store->Broken());
    EXPECT_EQ(At({s->Index, 2, 0}), store);
    auto* recorder = At<Recorder>({s->Index, 3, 2});
    EXPECT_TRUE(recorder == nullptr || recorder->Blows.empty())
        << "after the boss, the blast only shows flames";

    // The next blast starts afresh.
    Blast();
    // The total goes from 1 to 2: the limit of one blow holds for each blast, not for the life of
    // the bomb object, which the button uses again.
    EXPECT_EQ(CountingHitBox::Hits, 2);
}

}  // namespace
