#include <gtest/gtest.h>

#include "platform/GamesPlatform.h"
#include "platform/StandInSettings.h"
#include "player/DiggerHost.h"
#include "support/GameFixture.h"

namespace {

// The whole game with the stand-in platform answering by its settings.
class GameServicesInGameTest : public testsupport::GameTest {
protected:
    ~GameServicesInGameTest() override {
        platform::StandInSettings::Reset();
        platform::GamesPlatform::Reset();
    }
};

TEST_F(GameServicesInGameTest, TheStartSignsInAndTheGameHandsItsEventsToTheAchievements) {
    platform::StandInSettings::Current().SignIn = platform::SignInAnswer::Accept;
    // The level's missions were all done in the last session.
    Save().SetMissionLevel(2);
    Save().SetCompletedMissions({true, true, true});
    Load();
    ASSERT_TRUE(RunUntilReady());
    ASSERT_TRUE(RunWhile([&] { return !platform::GamesPlatform::Authenticated(); }));
    Frames(2);
    EXPECT_TRUE(gui->Enabled()) << "given back after the sign-in";
    EXPECT_TRUE(Save().HasAchieved("Dame")) << "the missions' level check reaches the achievements";
    // Earned before the sign-in had answered, it reaches the platform with it.
    EXPECT_TRUE(RunWhile([] { return !platform::GamesPlatform::Unlocked("quenlow.achievement.dame"); }));

    game->GetComponent<game::DiggerHost>()->NotifyEscape(true);
    EXPECT_TRUE(Save().HasAchieved("ChickenRun"));
    EXPECT_TRUE(
        RunWhile([] { return !platform::GamesPlatform::Unlocked("quenlow.achievement.chickenrun"); }));
}

}  // namespace
