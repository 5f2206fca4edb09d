/*
 * Plays generated tones and shipped clips through the OpenAL device in real time and measures what
 * comes out. A test opens the device, starts a source, lets frames run by the wall clock and
 * closes the device, which hands back the recording. Levels, pitch and silence are then read in
 * windows placed mostly from the onset found in that recording. Since real time is never exact,
 * the windows keep clear of the edges where the sound changes.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/backends/al/AlTest.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Application.h"
#include "engine/resources/Resources.h"

#include <cmath>
#include <functional>
#include <string>
#include <thread>

namespace {

using al_test::AlTest;
using al_test::Recording;

// A 1 kHz tone's level in one output channel, for a centred source at gain 1: its RMS times the gain OpenAL Soft's
// stereo output gives each side of a sound from straight ahead (about -4.5 dB).
constexpr float ToneAmplitude = 0.5f;
constexpr float CentredPan = 0.596f;
// A sine's RMS is its amplitude over the square root of 2, so this is 0.5 / 1.414 * 0.596, about
// 0.211.
const float CentredRms = ToneAmplitude / std::sqrt(2.0f) * CentredPan;
// Below this the output counts as silent (16-bit rounding stays far under it).
constexpr float Silence = 0.002f;

// Play on awake is off, so a source sounds only once its test starts it. The scene object owns the
// source, and the caller gets a plain reference.
engine::AudioSource& Source(const std::string& name = "Speaker") {
    engine::AudioSource& source = engine::SceneObject::Create(name).AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    return source;
}

TEST_F(AlTest, OneShotToneIsHeardAtItsTimeAndLevel) {
    // The test owns the clip and the source only gets a pointer to it, so the clip has to outlive
    // the playing.
    const auto tone = ToneClip(0.3f, ToneAmplitude);
    OpenDevice();
    engine::AudioSource& source = Source();
    // Lets the output run first, so the recording has a stretch before the tone that must be
    // silent.
    RunRealTime(0.2);
    // Asked for now, to sound a quarter second later.
    const double asked = Now();
    source.PlayOneShot(tone.get(), 1.0f, 0.25f);
    RunRealTime(0.8);
    const Recording heard = CloseDevice();

    const double onset = heard.Onset(0.05f);
    // Asked for at about 0.2 s, the tone is due at 0.45 s and accepted from 0.42 s to 0.57 s.
    // Being late is given more room than being early.
    EXPECT_GE(onset, asked + 0.25 - 0.03);
    EXPECT_LE(onset, asked + 0.25 + 0.12);
    EXPECT_LT(heard.Rms(0.0, onset - 0.01), Silence) << "nothing before the tone";
    // Leaves out 0.05 s at either end of the 0.3 s tone, where a window would take in silence and
    // lower the level.
    EXPECT_NEAR(heard.Rms(onset + 0.05, onset + 0.25), CentredRms, CentredRms * 0.05f);
    EXPECT_LT(heard.Rms(onset + 0.35, heard.Seconds()), Silence) << "and nothing after it";
}

TEST_F(AlTest, ASoundPlayedJustBeforeTheOutputClosesIsHeardWhole) {
    const auto tone = ToneClip(0.3f, ToneAmplitude);
    OpenDevice();
    engine::AudioSource& source = Source();
    RunRealTime(0.1);
    source.PlayOneShot(tone.get());
    // One frame, as the last of a run's frames, and the output closes at once.
    RunRealTime(FramePeriod);
    // A single frame has run, far less than the 0.3 s tone, so closing has to let the rest play
    // out before the recording ends.
    const Recording heard = CloseDevice();

    const double onset = heard.Onset(0.05f);
    EXPECT_NEAR(heard.Rms(onset + 0.05, onset + 0.25), CentredRms, CentredRms * 0.05f) << "the tone is not cut";
}

TEST_F(AlTest, VolumeScalesTheLevel) {
    const auto tone = ToneClip(1.0f, ToneAmplitude);
    OpenDevice();
    engine::AudioSource& source = Source();
    source.SetClip(tone.get());
    source.SetLoop(true);
    source.SetVolume(0.5f);
    source.Play();
    RunRealTime(0.5);
    const Recording heard = CloseDevice();
    const double onset = heard.Onset(0.02f);
    ASSERT_GE(onset, 0.0);
    // Half the volume is half the RMS, about 0.105. The tolerance is 5 percent of the full level,
    // so 10 percent of the expected one.
    EXPECT_NEAR(heard.Rms(onset + 0.05, onset + 0.3), CentredRms * 0.5f, CentredRms * 0.05f);
}

TEST_F(AlTest, PitchPlaysTheClipFaster) {
    const auto tone = ToneClip(1.0f, ToneAmplitude);
    OpenDevice();
    engine::AudioSource& source = Source();
    source.SetClip(tone.get());
    source.SetLoop(true);
    source.SetPitch(1.5f);
    source.Play();
    RunRealTime(0.5);
    const Recording heard = CloseDevice();
    const double onset = heard.Onset(0.02f);
    ASSERT_GE(onset, 0.0);
    // The 1 kHz tone at 1.5 times the speed is heard at 1500 Hz; 15 Hz allows 1 percent.
    EXPECT_NEAR(heard.Pitch(onset + 0.05, onset + 0.35), 1500.0f, 15.0f);
}

TEST_F(AlTest, SpatialSoundIsPannedTowardItsSideAndAFlatOneIsNot) {
    const auto tone = ToneClip(1.0f, ToneAmplitude);
    engine::SceneObject& ears = engine::SceneObject::Create("Listener");
    ears.AddComponent<engine::AudioListener>();
    // Within its near distance, so it is not faded: fully 3D to the listener's right: mostly in the right channel; a 2D
    // sound in the middle.
    for (const float blend : {1.0f, 0.0f}) {
        SCOPED_TRACE(blend);
        OpenDevice();
        engine::AudioSource& source = Source();
        // The same position is used for both blends, so only the spatial blend can account for a
        // difference between the channels.
        source.GetTransform().SetPosition({0.5f, 0.0f, 0.0f});
        source.SetClip(tone.get());
        source.SetLoop(true);
        source.SetSpatialBlend(blend);
        source.Play();
        RunRealTime(0.4);
        const Recording heard = CloseDevice();
        const double onset = heard.Onset(0.005f);
        ASSERT_GE(onset, 0.0);
        const float left = heard.Rms(onset + 0.05, onset + 0.3);
        const float right = heard.Rms(onset + 0.05, onset + 0.3, true);
        if (blend > 0.0f) {
            EXPECT_GT(right, left * 3.0f);
        } else {
            EXPECT_NEAR(right, left, left * 0.02f);
        }
        // The source loops, so if left in the scene it could sound in the next round's recording
        // as well.
        engine::DestroyNow(&source.GetSceneObject());
    }
}

TEST_F(AlTest, SilencedSourcesWriteNothing) {
    const auto tone = ToneClip(1.0f, ToneAmplitude);
    struct Case {
        const char* name;
        std::function<void(engine::AudioSource&, engine::AudioMixer&)> silence;
    };
    // Each case silences a different stage on the way to the output: the source's volume, its
    // mute, its own group, and that group's parent.
    const Case cases[] = {
        {"volume 0", [](engine::AudioSource& source, engine::AudioMixer&) { source.SetVolume(0.0f); }},
        {"muted source", [](engine::AudioSource& source, engine::AudioMixer&) { source.SetMute(true); }},
        {"muted group",
         [](engine::AudioSource&, engine::AudioMixer& mixer) {
             ASSERT_TRUE(mixer.SetFloat("music_volume", engine::AudioMixer::MinVolume));
         }},
        {"muted parent group",
         [](engine::AudioSource&, engine::AudioMixer& mixer) {
             ASSERT_TRUE(mixer.SetFloat("master_volume", engine::AudioMixer::MinVolume));
         }},
    };
    for (const Case& silenced : cases) {
        SCOPED_TRACE(silenced.name);
        // Made anew for each case, so a group muted in one round does not silence the next.
        engine::AudioMixer mixer;
        engine::AudioMixerGroup& master = mixer.AddGroup("Master");
        engine::AudioMixerGroup& music = mixer.AddGroup("Music", &master);
        mixer.ExposeParameter("master_volume", master);
        mixer.ExposeParameter("music_volume", music);
        OpenDevice();
        engine::AudioSource& source = Source(silenced.name);
        source.SetClip(tone.get());
        source.SetLoop(true);
        source.SetOutputAudioMixerGroup(&music);
        silenced.silence(source, mixer);
        source.Play();
        RunRealTime(0.3);
        // Silence is not stopping: the source must go on playing with nothing to hear.
        EXPECT_TRUE(source.IsPlaying());
        const Recording heard = CloseDevice();
        // An empty recording would pass the silence check too, so its length is checked first.
        EXPECT_GT(heard.Seconds(), 0.2);
        EXPECT_LT(heard.Rms(0.0, heard.Seconds()), 0.0005f);
        // The source points to a group of this round's mixer, so it goes before the mixer leaves
        // scope.
        engine::DestroyNow(&source.GetSceneObject());
    }
}

TEST_F(AlTest, SnapshotBlendChangesTheLevelOverItsTime) {
    const auto tone = ToneClip(1.0f, ToneAmplitude);
    engine::AudioMixer mixer;
    engine::AudioMixerGroup& music = mixer.AddGroup("Music");
    mixer.AddSnapshot("Loud", {{"Music", 0.0f}});
    engine::AudioMixerSnapshot& quiet = mixer.AddSnapshot("Quiet", {{"Music", -20.0f}});
    OpenDevice();
    engine::AudioSource& source = Source();
    source.SetClip(tone.get());
    source.SetLoop(true);
    source.SetOutputAudioMixerGroup(&music);
    source.Play();
    RunRealTime(0.4);
    const double blendStart = Now();
    quiet.TransitionTo(1.0f);
    RunRealTime(1.4);
    const Recording heard = CloseDevice();

    const double onset = heard.Onset(0.02f);
    ASSERT_GE(onset, 0.0);
    // The tone's place in the output follows the wall clock a little late; windows leave room for that.
    const double lag = onset - (blendStart - 0.4);
    const float before = heard.Rms(onset + 0.05, blendStart + lag - 0.05);
    EXPECT_NEAR(before, CentredRms, CentredRms * 0.1f);
    float previous = before;
    for (const double at : {0.25, 0.5, 0.75}) {
        // Measures 0.1 s centred on the moment. The levels expected there are -5, -10 and -15 dB,
        // or about 0.56, 0.32 and 0.18 of the full tone.
        const float level = heard.Rms(blendStart + lag + at - 0.05, blendStart + lag + at + 0.05);
        // Volumes move in decibels: -20 dB times the share of the time gone.
        EXPECT_NEAR(level, CentredRms * std::pow(10.0f, -static_cast<float>(at)), CentredRms * 0.08f) << at;
        EXPECT_LT(level, previous) << at;
        previous = level;
    }
    // The blend is over after 1 s, so this window shows the level resting at -20 dB, a tenth of
    // the full tone.
    const float after = heard.Rms(blendStart + lag + 1.1, blendStart + lag + 1.3);
    EXPECT_NEAR(after, CentredRms * 0.1f, CentredRms * 0.02f);
}

TEST_F(AlTest, PausingStopsTheOutputUntilResumed) {
    const auto tone = ToneClip(1.0f, ToneAmplitude);
    struct Case {
        const char* name;
        std::function<void(bool)> pause;
    };
    const Case cases[] = {
        {"the game's pause", [](bool paused) { engine::AudioListener::SetPaused(paused); }},
        {"the application's pause", [](bool paused) { engine::Application::RaisePause(paused); }},
    };
    for (const Case& pausing : cases) {
        SCOPED_TRACE(pausing.name);
        OpenDevice();
        engine::AudioSource& source = Source(pausing.name);
        source.SetClip(tone.get());
        source.SetLoop(true);
        source.Play();
        RunRealTime(0.3);
        const double pausedAt = Now();
        pausing.pause(true);
        // A minimised game runs no frames; a paused one does.
        if (std::string(pausing.name) == "the game's pause") {
            RunRealTime(0.4);
        } else {
            // With no frame run here, the output has to fall silent from the pause call itself and
            // not from a later update.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        const double resumedAt = Now();
        pausing.pause(false);
        RunRealTime(0.3);
        const Recording heard = CloseDevice();
        const double onset = heard.Onset(0.02f);
        ASSERT_GE(onset, 0.0);
        // The outer windows only need to show that the tone is there, before the pause and again
        // after it, so a lower bound is enough.
        EXPECT_GT(heard.Rms(onset + 0.05, pausedAt - 0.05), CentredRms * 0.8f);
        // Of the 0.4 s pause, the first 0.15 s are left for the output to run dry and the last
        // 0.05 s for timing, so 0.2 s must be silent.
        EXPECT_LT(heard.Rms(pausedAt + 0.15, resumedAt - 0.05), Silence);
        EXPECT_GT(heard.Rms(resumedAt + 0.15, heard.Seconds() - 0.05), CentredRms * 0.8f);
        engine::DestroyNow(&source.GetSceneObject());
    }
}

TEST_F(AlTest, ContentSoundsPlayAndTheMusicStreamsRoundItsLoop) {
    engine::AudioClip* click = engine::Resources::Load<engine::AudioClip>("UIClick");
    engine::AudioClip* music = engine::Resources::Load<engine::AudioClip>("MenuMusic");
    ASSERT_TRUE(click && music);
    OpenDevice();
    engine::AudioSource& effects = Source("Effects");
    effects.PlayOneShot(click);
    RunRealTime(0.3);
    engine::AudioSource& player = Source("Music");
    player.SetClip(music);
    player.SetLoop(true);
    player.Play();
    // Shortly before the end of the loop, which the stream must go round.
    player.SetTime(music->Length() - 0.4f);
    const double musicStart = Now();
    RunRealTime(1.0);
    // The click has ended by now, so the music is the one voice left, and it is streamed.
    EXPECT_EQ(Device()->PlayingVoices(), 1u);
    EXPECT_EQ(Device()->StreamedVoices(), 1u);
    const Recording heard = CloseDevice();
    const double clickOnset = heard.Onset(0.02f);
    EXPECT_GE(clickOnset, 0.0);
    EXPECT_LT(clickOnset, 0.15);
    // A sound may show before the moment it was started: by a 10 ms block, and by however long a starved mixer
    // thread fell behind, since it renders the time it missed with the state of when it wakes.
    EXPECT_LT(heard.Rms(clickOnset + 0.1, musicStart - 0.1), Silence) << "the click is short";
    // Started 0.4 s before its end, the music goes round at about 0.4 s. This window closes before
    // that point and the next opens after it, so a stream that stopped at the end would fail the
    // second check.
    EXPECT_GT(heard.Rms(musicStart + 0.1, musicStart + 0.35), 0.01f) << "the end of the loop";
    EXPECT_GT(heard.Rms(musicStart + 0.55, musicStart + 0.95), 0.01f) << "round to its start";
}

} // namespace
