#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioSystem.h"
#include "engine/backend/sdl/SdlAudioOutput.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class SdlAudioOutputTest : public testsupport::EngineTest {
protected:
    ~SdlAudioOutputTest() override { SDL_Quit(); }
};

// Without a sound card (the dummy driver, or no driver at all) the game plays on, silent, with one
// warning, and its sources keep moving by the clock.
TEST_F(SdlAudioOutputTest, NoDeviceGivesOneWarningAndSilence) {
    for (const char* driver : {"dummy", "no-such-driver"}) {
        log.Clear();
        setenv("SDL_AUDIODRIVER", driver, 1);
        AudioSystem& audio = AudioSystem::Install(engine);
        {
            SdlAudioOutput output;
            EXPECT_FALSE(output.Open()) << driver;
            EXPECT_FALSE(output.IsOpen());
            for (int i = 0; i < 10; ++i)
                output.Update(audio);
            EXPECT_EQ(output.QueuedFrames(), 0);
        }
        EXPECT_FALSE(audio.DrivenByMix()) << driver;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << driver;
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "the game runs silent")) << driver;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
