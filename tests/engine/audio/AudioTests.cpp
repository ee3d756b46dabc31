/*
 * Checks the mixer's parameters, the playback clock of sources, the samples that come out of a
 * mix, clip synthesis and the messages that start and stop audio. Clips of one constant value make
 * each output sample a plain product of clip, volume and group gain. A source's position advances
 * with the frames by default, but only with the calls to Mix once the system is set to be driven
 * by it. The listener's pause is static, so the fixture clears it before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/loop/Time.h"
#include "engine/scene/Resources.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Every sample holds the same value, so a factor applied in the mix shows in all of the output.
// One second is 44100 samples.
std::shared_ptr<const AudioClip> Constant(float seconds, float value) {
    return std::make_shared<AudioClip>(
        "dc", std::vector<float>(static_cast<size_t>(seconds * AudioClip::SampleRate), value));
}

TEST(AudioMixerTest, ExposesTheGameParametersByNameAndRecordsThem) {
    AudioMixer mixer;
    struct Case {
        const char* name;
        float initial;
    };
    for (const Case& c : {Case{"worldVolume", 0}, Case{"musicVolume", 0}, Case{"uisfxVolume", 0},
                          Case{"worldPitch", 1}, Case{"duckSlowMoVolume", 0}}) {
        float value = -1;
        EXPECT_TRUE(mixer.GetFloat(c.name, value)) << c.name;
        EXPECT_EQ(value, c.initial) << c.name;
    }
    // A failed GetFloat must leave the caller's variable alone, so 7 has to survive.
    float untouched = 7;
    EXPECT_FALSE(mixer.GetFloat("masterVolume", untouched));
    EXPECT_FALSE(mixer.SetFloat("masterVolume", 0));
    EXPECT_EQ(untouched, 7);
    // NaN is refused rather than clamped, and the history checked below shows that it is not
    // recorded either.
    EXPECT_FALSE(mixer.SetFloat("worldVolume", std::nanf("")));

    for (float v : {-3.0f, -100.0f, 30.0f})
        mixer.SetFloat("worldVolume", v);
    EXPECT_EQ(mixer.ParameterHistory("worldVolume"),
              (std::vector<float>{-3, -80, 20}));  // clamped to -80..20 dB
    EXPECT_TRUE(mixer.ParameterHistory("nothing").empty());
}

TEST(AudioMixerTest, GroupsTakeTheirGainAndPitchFromTheParameters) {
    AudioMixer mixer;
    // Volumes in dB add up: the World group gets worldVolume plus duckSlowMoVolume, -6 - 20 = -26.
    // The other groups take no share of the duck.
    mixer.SetFloat("worldVolume", -6);
    mixer.SetFloat("duckSlowMoVolume", -20);
    mixer.SetFloat("musicVolume", -80);
    mixer.SetFloat("uisfxVolume", -3);
    mixer.SetFloat("worldPitch", 0.8f);
    struct Case {
        AudioGroup group;
        float db, pitch;
    };
    for (const Case& c : {Case{AudioGroup::Master, 0, 1}, Case{AudioGroup::World, -26, 0.8f},
                          Case{AudioGroup::Music, -80, 1}, Case{AudioGroup::UI, -3, 1}}) {
        SCOPED_TRACE(AudioMixer::GroupName(c.group));
        // The name of a group must lead back to the same group.
        EXPECT_EQ(AudioMixer::FindGroup(AudioMixer::GroupName(c.group)), c.group);
        EXPECT_EQ(mixer.GroupVolumeDb(c.group), c.db);
        // The bottom of the range counts as silence: -80 dB gives a gain of exactly 0, where the
        // formula alone would give 0.0001.
        EXPECT_FLOAT_EQ(mixer.GroupGain(c.group), c.db <= -80 ? 0.0f : std::pow(10.0f, c.db / 20));
        EXPECT_EQ(mixer.GroupPitch(c.group), c.pitch);
    }
}

class AudioSourceTest : public testsupport::EngineTest {
protected:
    AudioSourceTest() { AudioListener::Pause = false; }
    ~AudioSourceTest() override { AudioListener::Pause = false; }
    // The clip lasts 1 s, or 60 frames, and is 0.5 throughout.
    AudioSource* NewSource(AudioGroup group = AudioGroup::World) {
        auto* s = Make("Source")->AddComponent<AudioSource>();
        s->SetClip(Constant(1.0f, 0.5f));
        s->SetOutputGroup(group);
        return s;
    }
    // Set up after the base class and before the constructor's body, so the engine exists by then
    // and the system is in place for every source.
    AudioSystem& audio = AudioSystem::Install(engine);
};

TEST_F(AudioSourceTest, PlayPositionFollowsRealTimeThroughPauseAndStop) {
    AudioSource* s = NewSource();
    s->Play();
    Time::SetTimeScale(0);  // audio runs on real time
    Frames(30);
    EXPECT_NEAR(s->Time(), 0.5f, 1e-3f);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    Frames(30);
    EXPECT_NEAR(s->Time(), 0.5f, 1e-3f);
    s->UnPause();
    // 59 frames played, one short of the clip's end; the paused frames do not count.
    Frames(29);
    EXPECT_TRUE(s->IsPlaying());
    Frames(2);  // past the end of the clip
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.0f);

    s->SetLoop(true);
    s->Play();
    // 1.5 s of a 1 s clip wraps to 0.5 s.
    Frames(90);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.5f, 1e-3f);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.0f);

    // A one-shot counts as playing although the source's own clip is stopped. It lasts 0.1 s, or 6
    // frames, so 7 take it past its end.
    s->PlayOneShot(Constant(0.1f, 1.0f), 0.5f);
    EXPECT_TRUE(s->IsPlaying());
    Frames(7);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, ListenerPauseHoldsOnlyTheWorld) {
    AudioSource* world = NewSource(AudioGroup::World);
    AudioSource* ui = NewSource(AudioGroup::UI);
    AudioSource* music = NewSource(AudioGroup::Music);
    for (AudioSource* s : {world, ui, music})
        s->Play();
    AudioListener::Pause = true;
    Frames(30);
    EXPECT_EQ(world->Time(), 0.0f);
    // Unlike the source's own Pause, the listener's pause holds the position but leaves the source
    // playing.
    EXPECT_TRUE(world->IsPlaying());
    EXPECT_NEAR(ui->Time(), 0.5f, 1e-3f);
    EXPECT_NEAR(music->Time(), 0.5f, 1e-3f);
}

TEST_F(AudioSourceTest, DeactivationStopsAndPlayOnStartPlaysAgain) {
    AudioSource* s = NewSource();
    s->SetPlayOnStart(true);
    // Play on start needs a frame to take effect.
    Frames(1);
    EXPECT_TRUE(s->IsPlaying());
    s->Owner().SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    // A source on an inactive object refuses to play and logs a warning.
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can not play a disabled audio source"));
    s->Owner().SetActive(true);
    // Activating again plays at once, without a frame in between.
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioSourceTest, MixAppliesVolumeGroupGainMutePitchAndTheListenerPause) {
    struct Case {
        const char* name;
        AudioGroup group;
        float pitch;
        bool mute, listenerPause;
        float sample;    // every output sample of the clip of 0.5 at volume 0.5
        float position;  // after 441 frames
    };
    // World gives 0.5 * 0.5 * 0.5 = 0.125 from clip, volume and group gain; UI has no gain change
    // and gives 0.25. 441 frames are 0.01 s, or 0.02 s at pitch 2. A muted source still moves on,
    // while one held by the listener's pause does not.
    for (const Case& c : {
             Case{"world at -6 dB", AudioGroup::World, 1, false, false, 0.125f, 0.01f},
             Case{"world pitched up", AudioGroup::World, 2, false, false, 0.125f, 0.02f},
             Case{"muted goes on", AudioGroup::World, 1, true, false, 0.0f, 0.01f},
             Case{"world held", AudioGroup::World, 1, false, true, 0.0f, 0.0f},
             Case{"ui through the pause", AudioGroup::UI, 1, false, true, 0.25f, 0.01f},
             Case{"music silenced", AudioGroup::Music, 1, false, false, 0.0f, 0.01f},
         }) {
        SCOPED_TRACE(c.name);
        audio.SetDrivenByMix(true);
        // The dB value whose gain is exactly one half, about -6.02.
        audio.Mixer().SetFloat("worldVolume", 20 * std::log10(0.5f));
        audio.Mixer().SetFloat("musicVolume", -80);
        AudioSource* s = NewSource(c.group);
        s->SetVolume(0.5f);
        s->SetPitch(c.pitch);
        s->SetMute(c.mute);
        s->Play();
        AudioListener::Pause = c.listenerPause;
        Frames(5);  // driven by Mix: frames do not move it
        EXPECT_EQ(s->Time(), 0.0f);

        // Two channels for each of 441 frames. Filled with -1, which no case expects, so a sample
        // that Mix leaves unwritten is caught.
        std::vector<float> out(2 * 441, -1);
        audio.Mix(out.data(), 441);
        for (float v : out)
            ASSERT_NEAR(v, c.sample, 1e-5f);
        EXPECT_NEAR(s->Time(), c.position, 1e-6f);
        // The source must be gone before the next case, or its samples would add to that mix; the
        // frame lets the destruction take effect.
        Destroy(&s->Owner());
        Frames(1);
        AudioListener::Pause = false;
    }
}

TEST(AudioClipTest, SynthesizesTonesSweepsNoiseAndEnvelopes) {
    AudioClip tone = AudioClip::Tone("tone", Waveform::Sine, 441, 0.1f, 0.5f);
    EXPECT_EQ(tone.Name(), "tone");
    EXPECT_EQ(tone.SampleCount(), 4410);
    EXPECT_NEAR(tone.Peak(), 0.5f, 1e-3f);
    // A sine changes sign twice a cycle, so 44.1 cycles give about 88 changes.
    int crossings = 0;
    for (int i = 1; i < tone.SampleCount(); ++i)
        crossings += (tone.Samples()[i - 1] < 0) != (tone.Samples()[i] < 0);
    EXPECT_NEAR(crossings, 88, 1);  // 44.1 cycles

    // A falling sweep has longer cycles at its end than at its start.
    AudioClip sweep = AudioClip::Sweep("pew", Waveform::Square, 2000, 200, 0.2f);
    // Counts sign changes, so two for each full cycle; only the ratio between two stretches of
    // equal length matters.
    auto cycles = [&](int from, int to) {
        int n = 0;
        for (int i = from + 1; i < to; ++i)
            n += (sweep.Samples()[i - 1] < 0) != (sweep.Samples()[i] < 0);
        return n;
    };
    // The first and the last 1000 of the 8820 samples.
    EXPECT_GT(cycles(0, 1000), 3 * cycles(7820, 8820));

    AudioClip noise = AudioClip::Noise("hit", 0.05f, 1.0f, 7);
    // The same seed gives the same noise whatever the clip's name, and another seed gives
    // different noise.
    EXPECT_EQ(noise.Samples(), AudioClip::Noise("", 0.05f, 1.0f, 7).Samples());
    EXPECT_NE(noise.Samples(), AudioClip::Noise("", 0.05f, 1.0f, 8).Samples());
    EXPECT_LE(noise.Peak(), 1.0f);
    noise.ApplyEnvelope({0.01f, 0.0f, 1.0f, 0.02f});
    // The envelope brings both ends to exactly zero, so the clip begins and ends in silence.
    EXPECT_EQ(noise.Samples().front(), 0.0f);
    EXPECT_EQ(noise.Samples().back(), 0.0f);

    // A copy, so that tone keeps its own length for the sum below.
    AudioClip both = tone;
    both.Append(noise).Mix(noise, 0.0f, 0.5f);
    // Append adds the noise's length; mixing the same noise in from 0 s adds none, as it fits
    // inside.
    EXPECT_EQ(both.SampleCount(), tone.SampleCount() + noise.SampleCount());
    // A negative length gives an empty clip, and an enormous one is cut to MaxSeconds.
    EXPECT_EQ(AudioClip::Tone("", Waveform::Saw, 440, -1).SampleCount(), 0);
    EXPECT_EQ(AudioClip::Silence("", 1e9f).Length(), AudioClip::MaxSeconds);
}

}  // namespace

namespace {

class AudioMessageTest : public testsupport::EngineTest {};

TEST_F(AudioMessageTest, PlayAudioMessagePlaysTheNamedClipAndStopAudioStops) {
    AudioSystem::Install(engine);
    // The message carries only a name, so the clip must be registered under it first.
    Resources::Register<AudioClip>("beep",
                                   std::make_shared<AudioClip>("beep", std::vector<float>(44100, 0.5f)));
    Object* o = Make("speaker");
    auto* source = o->AddComponent<AudioSource>();
    OperationArg arg;
    arg.stringValue = "beep";
    // The result counts the components that took the message, here the one source.
    EXPECT_EQ(o->SendMessage("PlayAudio", arg), 1);
    EXPECT_TRUE(source->IsPlaying());
    o->SendMessage("StopAudio");
    EXPECT_FALSE(source->IsPlaying());
    arg.stringValue = "missing";
    o->SendMessage("PlayAudio", arg);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No audio clip named missing"));
    // Registered clips are held statically, so they are cleared to keep them out of other tests.
    Resources::ClearRegistered();
}

}  // namespace
