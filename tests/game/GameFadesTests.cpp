/*
 * Exercises the timed fades of the game: the slow motion, a mixer parameter, an audio source's
 * volume, and the volumes set from sound setting, pause and cover. A host component owns the fades
 * and runs them as routines, while the fixture supplies an installed audio system and steps
 * frames. The table from Fades() lets one test body drive the three kinds of fade through the same
 * start and read calls. GameTime keeps its state beyond one test, so the fixture resets it before
 * and after each.
 */
#include "game/GameFades.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Preferences.h"
#include "engine/loop/Time.h"
#include "game/GameTime.h"
#include "game/SaveGame.h"
#include "support/EngineFixture.h"

using engine::AudioSource;
using engine::Routine;
using engine::RoutineHandle;
using game::GameTime;
using game::SlowMoPriority;

namespace {

// Stands in for the game object: owns the fades and runs them.
class FadeHost : public engine::Component, public game::GameFades {
public:
    // Set by a test to play the part of something hiding the world; WorldCovered() reports it back
    // when the volumes are worked out.
    bool covered = false;
    bool WorldCovered() const override { return covered; }
};

class GameFadesTest : public testsupport::EngineTest {
protected:
    // The audio member is initialised before this body runs, so its mixer can be handed to the
    // host here.
    GameFadesTest() {
        GameTime::Reset();
        host = Make("Game")->AddComponent<FadeHost>();
        host->AudioMixer = &audio.Mixer();
        source = Make("Music")->AddComponent<AudioSource>();
    }
    ~GameFadesTest() override { GameTime::Reset(); }

    // A parameter the mixer doesn't know fails the test under its own name instead of passing as a
    // silent 0.
    float Parameter(const char* name) {
        float value = 0;
        EXPECT_TRUE(audio.Mixer().GetFloat(name, value)) << name;
        return value;
    }
    const std::vector<float>& History(const char* name) { return audio.Mixer().ParameterHistory(name); }

    // One fade of each kind: how to start it toward a target, and what it moves.
    struct Fade {
        const char* name;
        std::function<Routine(GameFadesTest&, float target, float length)> start;
        std::function<float(GameFadesTest&)> value;
        // The value the fixture starts with and the fade's target. The first must match the
        // untouched state, since a test asserts it before fading.
        float from, to;
    };
    static std::vector<Fade> Fades() {
        return {
            {"FadeTime",
             [](GameFadesTest& t, float target, float length) {
                 // The pitch is fixed at 0.8, so running the table also leaves worldPitch at 0.8,
                 // which the tests check after their loops.
                 return t.host->FadeTime(target, 0.8f, length);
             },
             [](GameFadesTest&) { return GameTime::GetTimeScale(SlowMoPriority::Game); }, 1.0f, 0.1f},
            {"FadeMixer",
             [](GameFadesTest& t, float target, float length) {
                 return t.host->FadeMixer("worldVolume", target, length);
             },
             [](GameFadesTest& t) { return t.Parameter("worldVolume"); }, 0.0f, -80.0f},
            {"FadeAudio",
             [](GameFadesTest& t, float target, float length) {
                 return t.host->FadeAudio(t.source, target, length);
             },
             [](GameFadesTest& t) { return t.source->Volume(); }, 1.0f, 0.25f},
        };
    }

    engine::AudioSystem& audio = engine::AudioSystem::Install(engine);
    FadeHost* host = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(GameFadesTest, AZeroLengthFadeAppliesAtOnce) {
    for (const Fade& f : Fades()) {
        // No frame is run after this: the routine has to finish inside StartRoutine itself.
        RoutineHandle h = host->StartRoutine(f.start(*this, f.to, 0.0f));
        EXPECT_FALSE(h.IsRunning()) << f.name;
        EXPECT_EQ(f.value(*this), f.to) << f.name;
    }
    EXPECT_EQ(Parameter("worldPitch"), 0.8f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.1f);
}

TEST_F(GameFadesTest, FadesRunInRealTimeWhilePausedAndEndOnTheExactTarget) {
    // The pause sets the time scale to 0, so a fade counting scaled time would never advance.
    GameTime::Pause();
    for (const Fade& f : Fades()) {
        SCOPED_TRACE(f.name);
        ASSERT_EQ(f.value(*this), f.from);
        RoutineHandle h = host->StartRoutine(f.start(*this, f.to, 0.4f));
        std::vector<float> seen;
        // The limit of 30 frames turns a fade that never ends into a failure instead of a hang;
        // 0.4 s needs about 24.
        for (int frame = 0; frame < 30 && h.IsRunning(); ++frame) {
            Frames(1);
            seen.push_back(f.value(*this));
        }
        EXPECT_FALSE(h.IsRunning());
        ASSERT_GE(seen.size(), 20u);  // about 0.4 s of 1/60 s frames
        EXPECT_EQ(seen.back(), f.to);
        for (size_t i = 1; i < seen.size(); ++i) {
            // Eased from the start value toward the target, never past it.
            EXPECT_LE(std::fabs(seen[i] - f.to), std::fabs(seen[i - 1] - f.to)) << "frame " << i;
        }
        // The halfway sample differs from both ends, which rules out a jump at the start or at the
        // finish.
        EXPECT_NE(seen[seen.size() / 2], f.from);
        EXPECT_NE(seen[seen.size() / 2], f.to);
    }
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);  // the pause holds over the slowed slot
    EXPECT_EQ(Parameter("worldPitch"), 0.8f);
}

TEST_F(GameFadesTest, OnlyASlowMotionToAnotherPitchDucksTheWorld) {
    struct Case {
        float pitch, duck;
    };
    // The pitch 1.2 shows that the duck depends on the pitch differing from 1, not on its being
    // lower.
    for (const Case& c : {Case{1.0f, 0.0f}, Case{0.8f, -20.0f}, Case{1.2f, -20.0f}}) {
        SCOPED_TRACE(c.pitch);
        // Drops what the previous round and its reset recorded, so the history holds this fade's
        // changes alone.
        audio.Mixer().ClearHistory();
        host->StartRoutine(host->FadeTime(0.5f, c.pitch, 0.2f));
        EXPECT_EQ(History("duckSlowMoVolume"), std::vector<float>{c.duck});  // set at the start, once
        // 30 frames are 0.5 s, well past the 0.2 s fade.
        Frames(30);
        EXPECT_EQ(Parameter("duckSlowMoVolume"), c.duck);
        EXPECT_EQ(Parameter("worldPitch"), c.pitch);

        // The reset has to take effect at once, as no frame runs before the checks.
        host->ResetFadeTime();
        EXPECT_EQ(Parameter("duckSlowMoVolume"), 0.0f);
        EXPECT_EQ(Parameter("worldPitch"), 1.0f);
        EXPECT_EQ(GameTime::GetTimeScale(SlowMoPriority::Game), 1.0f);
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    }
}

TEST_F(GameFadesTest, UpdateMusicAndSfxAppliesTheSoundSettingThePauseAndTheCover) {
    testsupport::TempDir dir;
    engine::Preferences::Instance().Open(dir.Path() / "preferences.json");
    struct Case {
        bool sfx, paused, covered;
        float uisfx, world;
    };
    // The world is heard only with the sound on, no pause and no cover. A pause or a cover mutes
    // it but leaves the interface sounds at 0, while the sound setting mutes both.
    for (const Case& c : {Case{true, false, false, 0, 0}, Case{true, true, false, 0, -80},
                          Case{false, false, false, -80, -80}, Case{false, true, false, -80, -80},
                          Case{true, false, true, 0, -80}}) {
        SCOPED_TRACE(testing::Message()
                     << "sfx " << c.sfx << " paused " << c.paused << " covered " << c.covered);
        game::SaveGame::ResetInstance();
        game::SaveGame::Instance().SetSFX(c.sfx);
        c.paused ? GameTime::Pause() : GameTime::Resume();
        host->covered = c.covered;
        host->UpdateMusicAndSFX();
        // The music stays at -80 in each case, whatever the sound setting says.
        EXPECT_EQ(Parameter("musicVolume"), -80.0f);
        EXPECT_EQ(Parameter("uisfxVolume"), c.uisfx);
        EXPECT_EQ(Parameter("worldVolume"), c.world);
    }
    game::SaveGame::ResetInstance();
}

}  // namespace
