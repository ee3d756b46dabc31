/*
 * Covers the object pool and the two singleton bases. WarmUp() registers an original under a key
 * and fills a queue with idle copies, Alloc() takes from that queue or copies the original when it
 * is empty, and Free() puts a copy back by its name. The singleton tests use small local types to
 * check which instance is found when there are none, two, or a new one after a scene load.
 */
#include <gtest/gtest.h>

#include "game/Pool.h"
#include "game/Singleton.h"
#include "support/EngineFixture.h"

using namespace engine;
using game::Pool;

namespace {

class PoolTest : public testsupport::EngineTest {
protected:
    PoolTest() {
        pool = Make("Pool")->AddComponent<Pool>();
        coin = MakePrefab("CoinCube", [](Object* parent) { return Object::Create("CoinCube", parent); });
    }
    Pool* pool;
    PrefabRef coin;
};

TEST_F(PoolTest, WarmUpTwiceMakesCopiesOnlyOnce) {
    pool->WarmUp("CoinCube", coin, 20);
    EXPECT_EQ(pool->IdleCount("CoinCube"), 20);
    EXPECT_EQ(pool->PooledObjects->ChildCount(), 20);
    pool->WarmUp("CoinCube", coin, 20);
    // The second call finds 20 idle copies for the 20 asked for and so makes none.
    EXPECT_EQ(pool->PooledObjects->ChildCount(), 20);
    EXPECT_EQ(pool->PooledObjects->GetChild(0)->Name(), "CoinCube") << "copies bear the original's name";
}

// Counts how often the copies of a prefab come to life.
struct Life : Component {
    // Shared by all copies, so a test has to set it to 0 before it counts.
    static inline int activations = 0;
    void OnActivated() override { ++activations; }
};

// An idle copy of a switched-on original is switched off, as one of a switched-off original is, and
// never came to life: it waits unseen and untouchable until the taker places it.
TEST_F(PoolTest, IdleCopiesAreSwitchedOffUntilPlaced) {
    Life::activations = 0;
    auto live = MakePrefab("Live", [](Object* parent) {
        Object* o = Object::Create("Live", parent);
        o->AddComponent<Life>();
        return o;
    });
    pool->WarmUp("Live", live, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(pool->PooledObjects->GetChild(i)->ActiveSelf()) << i;
    EXPECT_EQ(Life::activations, 0);

    // Alloc() doesn't switch the copy on. The taker detaches and places it first, so it never
    // comes to life at the spot where it waited.
    Object* copy = pool->Alloc("Live");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->ActiveSelf()) << "handed out as it waited";
    copy->SetParent(nullptr);
    copy->SetActive(true);
    EXPECT_EQ(Life::activations, 1);
    pool->Free(copy);
    EXPECT_FALSE(copy->ActiveSelf()) << "switched off again when given back";
}

TEST_F(PoolTest, AllocOnEmptyQueueMakesOneFreshCopy) {
    // A count of 0 makes no copies but still registers the original, which Alloc() needs in order
    // to make one on demand.
    pool->WarmUp("CoinCube", coin, 0);
    EXPECT_TRUE(pool->ContainsKey("CoinCube"));
    EXPECT_FALSE(pool->ContainsObjects("CoinCube"));
    Object* copy = pool->Alloc("CoinCube");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), pool->PooledObjects.Get()) << "handed out untouched";
    // The fresh copy goes straight to the taker and never enters the queue.
    EXPECT_FALSE(pool->ContainsObjects("CoinCube"));
    EXPECT_EQ(pool->HandedOut("CoinCube"), 1);
}

TEST_F(PoolTest, FreeTwiceQueuesOnceAndRenamedCopyIsIgnored) {
    pool->WarmUp("CoinCube", coin, 2);
    Object* a = pool->Alloc("CoinCube");
    Object* b = pool->Alloc("CoinCube");
    a->SetParent(nullptr);
    b->SetParent(nullptr);
    pool->Free(a);
    // Queueing the same copy twice would later hand one object to two takers.
    pool->Free(a);
    EXPECT_EQ(pool->IdleCount("CoinCube"), 1);
    // The name is the key under which a copy is given back. One that matches no key is left alone,
    // parent included.
    b->SetName("Renamed");
    pool->Free(b);
    EXPECT_EQ(pool->IdleCount("CoinCube"), 1);
    EXPECT_EQ(b->Parent(), nullptr) << "stays where it is";
    // Giving back null must be accepted without effect.
    pool->Free(nullptr);
}

TEST_F(PoolTest, AllocOfUnknownKeyLogsAndReturnsNone) {
    EXPECT_EQ(pool->Alloc("Nothing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Need to call Warmup before Alloc for key: Nothing"));
}

TEST_F(PoolTest, AllocDuringRunningWarmUpCopiesTheOriginal) {
    struct Host : Component {};
    auto* host = Make("host")->AddComponent<Host>();
    // The routine's first step runs inside StartRoutine, so one copy is idle before a frame has
    // passed.
    host->StartRoutine(pool->WarmUpRoutine("CoinCube", coin, 5));
    EXPECT_EQ(pool->IdleCount("CoinCube"), 1) << "one copy per frame";
    EXPECT_NE(pool->Alloc("CoinCube"), nullptr);
    EXPECT_NE(pool->Alloc("CoinCube"), nullptr) << "the queue is empty, the known original is copied";
    Frames(10);
    // None was idle when the routine began, so it makes all 5. One of them was taken above, which
    // leaves 4; the extra copy made from the original doesn't count.
    EXPECT_EQ(pool->IdleCount("CoinCube"), 4) << "the routine counted what was idle when it began";
}

TEST_F(PoolTest, DestroyedIdleCopyIsNeverHandedOut) {
    pool->WarmUp("CoinCube", coin, 1);
    // Destroys the copy while the queue still has it waiting. Alloc() must pass over the dead
    // entry and return a live object.
    DestroyImmediate(pool->PooledObjects->GetChild(0));
    Object* copy = pool->Alloc("CoinCube");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsDestroyed());
}

// Scene singletons.
class Registry : public game::SceneSingleton<Registry> {};
class Kept : public game::Singleton<Kept> {
public:
    // Counted per instance, to show that a later scene load doesn't initialise the survivor again.
    int inits = 0;
    void OnInit() override { ++inits; }
};

TEST_F(PoolTest, SceneSingletonFirstWinsSecondIsLoggedAndNeverReturned) {
    EXPECT_FALSE(Registry::HasInstance());
    // Asking for a missing scene singleton throws, with the type's name in the message;
    // HasInstance() is the way to ask without that.
    EXPECT_THROW(Registry::Instance(), std::logic_error);
    try {
        Registry::Instance();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "There is no Registry!");
    }
    auto* first = Make("first")->AddComponent<Registry>();
    auto* second = Make("second")->AddComponent<Registry>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "There are two instances of Registry!"));
    EXPECT_EQ(&Registry::Instance(), first);
    // Once the first is gone, the next lookup has to search the scene again instead of returning
    // the old pointer.
    DestroyImmediate(&first->Owner());
    EXPECT_EQ(&Registry::Instance(), second) << "found again on next use";
}

TEST_F(PoolTest, SingletonSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    // The scene builds a Kept each time it loads, so the second load creates a rival to the one
    // that survived.
    engine.Scenes().Register("Level", [](Scene&) { Object::Create("kept")->AddComponent<Kept>(); });
    engine.Scenes().LoadNow("Level");
    Kept* kept = Kept::Instance();
    ASSERT_NE(kept, nullptr);
    engine.Scenes().LoadNow("Level", LoadSceneMode::Single);
    // Gives the surplus copy a frame in which to disappear before the objects are counted.
    Frames(1);
    EXPECT_EQ(Kept::Instance(), kept);
    EXPECT_EQ(kept->inits, 1);
    EXPECT_EQ(FindObjectsOfType<Kept>().size(), 1u) << "the new copy destroyed itself";
}

}  // namespace
