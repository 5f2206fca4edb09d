/*
 * Checks the timing, pausing, mixing, distance fading and voice limit of the engine's audio
 * without making any sound. Sources ask for clips, the audio system works out each voice's time
 * and gain as frames run, and a null device keeps the voices for the tests to read. Frames have a
 * fixed length, so expected times follow from the number of frames, and a change to a source shows
 * on the device after the next frame.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioMixer;
using engine::AudioSource;
using engine::AudioSystem;
using engine::SceneObject;

// At this length 5 frames are 0.1 s and 50 frames are 1 s.
constexpr float Frame = 0.02f;

class AudioTest : public testing_support::EngineTest {
protected:
    // Each test gets a fresh device, so its list of started voices begins empty. It is set before
    // the speaker exists and can play.
    void SetUp() override {
        EngineTest::SetUp();
        AudioSystem::SetDevice(device);
        SceneObject::Create("ears").AddComponent<AudioListener>();
        source = &SceneObject::Create("speaker").AddComponent<AudioSource>();
    }

    // Resources takes ownership of the clip; the tests only borrow the pointer.
    AudioClip* Clip(const char* name, float seconds) {
        return engine::Resources::Adopt(name, std::make_unique<AudioClip>(name, seconds));
    }

    // The audio clock when the voice of the clip was first heard; -1 when it never was.
    double StartOf(std::string_view clip) const {
        for (const auto& started : device->StartedVoices()) {
            if (started.clip == clip) {
                return started.dspTime;
            }
        }
        return -1.0;
    }

    std::shared_ptr<engine::NullAudioDevice> device = std::make_shared<engine::NullAudioDevice>();
    // Owned by the speaker object in the scene, not by the fixture.
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, ADelayedOneShotStartsAfterItsDelayAndEndsWithItsClip) {
    AudioClip* ding = Clip("ding", 0.5f);
    source->SetPriority(50);
    source->SetPitch(1.0f);
    source->PlayOneShot(ding, 0.8f, 0.11f);
    // A source counts as playing during the delay, although the device has no voice for it yet.
    EXPECT_TRUE(source->IsPlaying());
    // Five frames reach 0.10 s, short of the 0.11 s delay; the sixth reaches 0.12 s, where the
    // voice is first heard.
    RunFrames(5, Frame);
    EXPECT_FALSE(device->IsSounding("ding"));
    RunFrames(1, Frame);
    ASSERT_TRUE(device->IsSounding("ding"));
    EXPECT_NEAR(StartOf("ding"), 0.12, 1e-6);
    const engine::AudioVoice& voice = *device->FindVoice("ding");
    // The voice enters 0.12 - 0.11 = 0.01 s into the clip, so the coarse frame step does not push
    // its end back.
    EXPECT_NEAR(voice.clipTime, 0.01, 1e-6);
    EXPECT_NEAR(voice.gain, 0.8f, 1e-6f);
    EXPECT_EQ(voice.priority, 50);
    // 0.11 s of delay and 0.5 s of sound: still heard at 0.6 s, over by 0.62 s.
    RunFrames(24, Frame);
    EXPECT_TRUE(device->IsSounding("ding"));
    RunFrames(1, Frame);
    EXPECT_FALSE(device->IsSounding("ding"));
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, ALoopKeepsPlayingAndWrapsItsTime) {
    source->SetClip(Clip("engine", 0.3f));
    source->SetLoop(true);
    source->Play();
    RunFrames(50, Frame);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(device->IsSounding("engine"));
    // 1.0 s is three full rounds of 0.3 s and 0.1 s of the fourth.
    EXPECT_NEAR(source->Time(), std::fmod(1.0, 0.3), 1e-4);
    // Wrapping keeps the same voice; starting a new one each round would lengthen this list.
    EXPECT_EQ(device->StartedVoices().size(), 1u);

    source->SetLoop(false);
    // With 0.2 s of the round left, 0.3 s is enough to run past the end.
    RunFrames(15, Frame);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, PitchSpeedsUpTheClip) {
    source->SetClip(Clip("rev", 1.0f));
    source->SetPitch(2.0f);
    source->Play();
    // 24 frames are 0.48 s, or 0.96 s of the clip at double speed; two more reach 1.04 s, past its
    // end.
    RunFrames(24, Frame);
    EXPECT_NEAR(source->Time(), 0.96, 1e-4);
    RunFrames(2, Frame);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, PauseStopsTimeForPausedSourcesOnly) {
    auto& menu = SceneObject::Create("menu").AddComponent<AudioSource>();
    menu.SetIgnoreListenerPause(true);
    menu.SetClip(Clip("menu", 10.0f));
    menu.Play();
    source->SetClip(Clip("race", 10.0f));
    source->Play();
    RunFrames(10, Frame);

    AudioListener::SetPaused(true);
    RunFrames(10, Frame);
    EXPECT_NEAR(source->Time(), 0.2, 1e-4);
    EXPECT_NEAR(menu.Time(), 0.4, 1e-4);
    // A paused source still counts as playing, although its voice is not sounding.
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(device->IsSounding("race"));
    EXPECT_TRUE(device->IsSounding("menu"));

    AudioListener::SetPaused(false);
    // Pausing one source holds only that one: the menu stays at 0.4 s while the race clip goes on
    // from 0.2 s.
    menu.Pause();
    RunFrames(10, Frame);
    EXPECT_NEAR(source->Time(), 0.4, 1e-4);
    EXPECT_NEAR(menu.Time(), 0.4, 1e-4);
    EXPECT_TRUE(device->IsSounding("race"));
    EXPECT_FALSE(device->IsSounding("menu"));
}

TEST_F(AudioTest, GameTimeScaleDoesNotSlowSound) {
    // Game time stands still at scale 0, yet the clip must move on by the full 0.2 s.
    engine::Time::SetTimeScale(0.0f);
    source->SetClip(Clip("jingle", 10.0f));
    source->Play();
    RunFrames(10, Frame);
    EXPECT_NEAR(source->Time(), 0.2, 1e-4);
}

class MixerTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        mixer = engine::Resources::Adopt("Mix", std::make_unique<AudioMixer>());
        auto data = engine::ParseJson(R"({
            "groups": [{"name": "Master"}, {"name": "Music", "parent": "Master", "volume": -6}],
            "parameters": {"master_volume": "Master"},
            "snapshots": {"Default": {"Music": 0}, "Paused": {"Music": -20}},
            "startSnapshot": "Default"})");
        ASSERT_TRUE(mixer->Deserialize(*data));
        // The group exists only once the mixer's data is read, so this has to follow Deserialize.
        source->SetOutputAudioMixerGroup(mixer->FindGroup("Music"));
        source->SetClip(Clip("song", 100.0f));
        source->Play();
    }

    float MusicVolume() const { return mixer->GroupVolume(*mixer->FindGroup("Music")); }

    AudioMixer* mixer = nullptr;
};

TEST_F(MixerTest, ASnapshotBlendReachesItsTargetAtItsTime) {
    // The start snapshot's 0 dB replaces the -6 dB given with the group.
    EXPECT_FLOAT_EQ(MusicVolume(), 0.0f);
    mixer->FindSnapshot("Paused")->TransitionTo(0.5f);
    // 0.2 s of the 0.5 s blend is 40 percent, and 40 percent of -20 dB is -8 dB. Frame 24 is at
    // 0.48 s, just short of the target, and frame 25 lands on it.
    RunFrames(10, Frame);
    EXPECT_NEAR(MusicVolume(), -8.0f, 1e-3f);
    RunFrames(14, Frame);
    EXPECT_GT(MusicVolume(), -20.0f);
    RunFrames(1, Frame);
    EXPECT_FLOAT_EQ(MusicVolume(), -20.0f);
    RunFrames(5, Frame);
    EXPECT_FLOAT_EQ(MusicVolume(), -20.0f);
    // -20 dB is a gain of 10^(-20/20) = 0.1.
    EXPECT_NEAR(device->FindVoice("song")->gain, 0.1f, 1e-4f);

    // A new transition starts from where the mix is, and 0 seconds is at once.
    mixer->FindSnapshot("Default")->TransitionTo(0.0f);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.0f);
}

TEST_F(MixerTest, ExposedParametersOverrideSnapshotsUntilCleared) {
    // The parameter drives Master while the song plays in Music, so the gain of 0.1 shows that a
    // parent's volume reaches its children.
    EXPECT_TRUE(mixer->SetFloat("master_volume", -20.0f));
    EXPECT_FALSE(mixer->SetFloat("no_such", 1.0f));
    float value = 0.0f;
    EXPECT_TRUE(mixer->GetFloat("master_volume", value));
    EXPECT_FLOAT_EQ(value, -20.0f);
    RunFrames(1, Frame);
    EXPECT_NEAR(device->FindVoice("song")->gain, 0.1f, 1e-4f);
    EXPECT_TRUE(mixer->ClearFloat("master_volume"));
    RunFrames(1, Frame);
    EXPECT_NEAR(device->FindVoice("song")->gain, 1.0f, 1e-4f);
}

TEST_F(AudioTest, ThreeDimensionalSoundsFadeWithDistance) {
    source->SetClip(Clip("horn", 10.0f));
    source->SetSpatialBlend(1.0f);
    source->SetMinDistance(2.0f);
    source->SetMaxDistance(50.0f);
    source->SetDopplerLevel(0.0f);
    struct Case {
        engine::AudioRolloffMode mode;
        float distance;
        float gain;
    };
    // Logarithmic gain is the minimum distance over the distance, 2 / 8 = 0.25, held at 1 inside
    // the minimum and at 2 / 50 = 0.04 beyond the maximum. Linear gain falls to 0 at the maximum:
    // (50 - 26) / (50 - 2) = 0.5.
    const Case cases[] = {
        {engine::AudioRolloffMode::Logarithmic, 1.0f, 1.0f},    {engine::AudioRolloffMode::Logarithmic, 8.0f, 0.25f},
        {engine::AudioRolloffMode::Logarithmic, 100.0f, 0.04f}, {engine::AudioRolloffMode::Linear, 26.0f, 0.5f},
        {engine::AudioRolloffMode::Linear, 60.0f, 0.0f},
    };
    source->Play();
    for (const Case& c : cases) {
        source->SetRolloffMode(c.mode);
        source->GetTransform().SetPosition({0, 0, c.distance});
        RunFrames(1, Frame);
        // Even at gain 0 the voice stays on the device.
        ASSERT_NE(device->FindVoice("horn"), nullptr);
        EXPECT_NEAR(device->FindVoice("horn")->gain, c.gain, 1e-4f) << c.distance;
        EXPECT_NEAR(device->FindVoice("horn")->position.z, c.distance, 1e-4f);
    }
}

TEST_F(AudioTest, OnlyTheMostImportantVoicesAreHeard) {
    AudioClip* hum = Clip("hum", 10.0f);
    // Takes up every real voice with hums that are louder than the alarm. Priority outranks
    // loudness, and 0 is the most important, so a hum has to give way while the number of voices
    // stays at the limit.
    for (int i = 0; i < AudioSystem::MaxRealVoices; ++i) {
        source->PlayOneShot(hum, 0.5f);
    }
    auto& alarm = SceneObject::Create("alarm").AddComponent<AudioSource>();
    alarm.SetPriority(0);
    alarm.PlayOneShot(Clip("alarm", 10.0f), 0.1f);
    RunFrames(1, Frame);
    EXPECT_EQ(device->Voices().size(), static_cast<std::size_t>(AudioSystem::MaxRealVoices));
    EXPECT_TRUE(device->IsSounding("alarm"));
}

} // namespace
