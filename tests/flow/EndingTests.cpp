/*
 * Plays a run's ending in a small built world and checks what sinks, what is hidden and when input
 * comes back. The fixture stacks two structures and puts the ending, with its own timeline, on the
 * lower one; a stub builds the outro model until a test assigns the real builder. Tests start the
 * ending through DoEnding, or call SwapCharacter alone, then step frames or seconds and read
 * positions and flags. The waits are tied to the timeline's moments, so changing one means
 * checking the other.
 */
#include <gtest/gtest.h>

#include "content/FinalBoss.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Timeline.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "flow/Ending.h"
#include "game/SaveGame.h"
#include "objects/Chicken.h"
#include "player/DiggerFixture.h"
#include "player/GameInput.h"

using game::Coord;

namespace {

// The end of a structure below a section of the run; the ending sits in the end section and its
// sequence sinks the structure half a second in.
class EndingTest : public playertest::DiggerWorldTest {
protected:
    EndingTest() {
        world->Ready = true;
        Make("GameInput")->AddComponent<game::GameInput>();
        above = Build({"#...#", "#ooo#"});
        end = Build({"#...#", "#...#", "#XXX#"});
        engine::Object* o = engine::Object::Create("Ending", &end->Owner());
        ending = o->AddComponent<game::Ending>();
        ending->CharacterOutro = engine::Object::Create("CharacterOutro", o);
        ending->BuildCharacterModel = [](engine::Object& copy) { engine::Object::Create("Body", &copy); };
        // The curve rises from 0 at time 0 to 6 at time 2, hence the drop of 6 that the sinking
        // test expects.
        ending->SinkCurve = engine::AnimationCurve::Linear(0, 0, 2, 6);
        auto* sequence = o->AddComponent<engine::Timeline>();
        // Called at 0.5 and lasting 2 seconds, the sink is over at 2.5, before the timeline ends
        // at 3.
        engine::Timeline::Builder(*sequence).Call(0.5f, "", "SinkRurav").Duration(3);
        ending->EndingSequence = sequence;
        player = Spawn({end->Index, 1, 1});
        Frames(2);
    }

    game::TileMap* above = nullptr;
    game::TileMap* end = nullptr;
    game::Ending* ending = nullptr;
    game::Digger* player = nullptr;
};

TEST_F(EndingTest, TheStructureAboveSinksAndNoSectionIsCulledWhileItDoes) {
    Frames(1);
    // Both heights are read before the ending starts, since the sink moves the structure itself.
    const float aboveY = above->Owner().Position().y;
    const float endY = end->Owner().Position().y;
    ending->DoEnding();
    Frames(2);
    EXPECT_FALSE(player->Owner().ActiveSelf()) << "the outro model stands in for the character";
    ASSERT_TRUE(ending->CharacterOutro->ActiveSelf());
    EXPECT_NE(ending->CharacterOutro->Find("Body"), nullptr);
    EXPECT_FALSE(game::GameInput::Instance().Enabled());

    // About 1.5 seconds in lies between 0.5 and 2.5, so the sink is under way.
    Seconds(1.5f);
    ASSERT_TRUE(ending->Sinking());
    for (const auto& s : world->Sections)
        EXPECT_TRUE(s->DontDestroy) << "culling keeps every section";
    // Far away from the camera, culling would have dropped the sections above.
    world->OnPhysicsTick();
    EXPECT_TRUE(above->Owner().ActiveSelf());
    // Now about 3 seconds in, past the end of the sink at 2.5.
    Seconds(1.5f);
    EXPECT_FALSE(ending->Sinking());
    EXPECT_NEAR(above->Owner().Position().y, aboveY - 6, 0.01f);
    EXPECT_EQ(end->Owner().Position().y, endY) << "the end section stays";
    for (const engine::Object* child : above->Owner().Children())
        EXPECT_FALSE(child->ActiveSelf()) << "what sank is put away";

    Seconds(1);
    EXPECT_FALSE(ending->Running());
    EXPECT_TRUE(game::GameInput::Instance().Enabled());
}

// The game's outro model draws the whole character, facing the way the character faced, and not only
// the parts hanging below its model.
TEST_F(EndingTest, TheOutroModelDrawsTheWholeCharacterFacingItsWay) {
    engine::Object& model = player->Animator->Owner();
    model.SetLocalScale({-1, 1, 1});
    ending->BuildCharacterModel = &game::BuildOutroModel;
    ending->SwapCharacter();
    const auto sprites = ending->CharacterOutro->GetComponentsInChildren<engine::SpriteRenderer>(true);
    // Without this the loop below would pass on an empty list.
    ASSERT_GE(sprites.size(), 2u) << "the body and the tool";
    for (const engine::SpriteRenderer* sprite : sprites)
        EXPECT_LT(sprite->Owner().LossyScale().x, 0) << sprite->Owner().Name() << " faces left";
}

TEST_F(EndingTest, OnlyALiveChickenRunsOffToTheRight) {
    struct Case {
        bool chicken;
        bool dead;
    };
    // The three cases share one ending, so it has to finish in each round before the next can
    // start it again.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "chicken " << c.chicken << ", dead " << c.dead);
        game::Chicken* chicken = nullptr;
        if (c.chicken) {
            engine::Object* o = engine::Instantiate(playertest::Walking<game::Chicken>("Chicken"));
            chicken = o->GetComponent<game::Chicken>();
            chicken->Initialize();
            if (c.dead) chicken->Breakable->Break(engine::Vector3::Zero(), nullptr);
        }
        // The pointer is captured by value; in the first case it is null and the ending has to
        // cope without a chicken.
        worldHost->Chicken = [chicken] { return chicken; };
        const float startX = chicken ? chicken->Owner().Position().x : 0;
        ending->DoEnding();
        Seconds(0.5f);
        if (chicken) {
            // One comparison serves both cases: a live chicken must have moved more than 1 to the
            // right, a dead one must not.
            EXPECT_EQ(chicken->Owner().Position().x > startX + 1, !c.dead);
            if (!c.dead) {
                EXPECT_FALSE(chicken->Enabled()) << "a running chicken no longer follows";
            }
        }
        Seconds(25);
        if (chicken && !c.dead) {
            EXPECT_FALSE(chicken->Owner().ActiveSelf()) << "gone off the screen";
        }
        EXPECT_FALSE(ending->Running());
    }
}

}  // namespace
