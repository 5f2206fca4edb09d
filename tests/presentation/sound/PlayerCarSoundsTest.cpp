/*
 * Feeds RPM, throttle, velocity and race state to the player's sound set and checks the engine
 * layers it plays. Set makes the car on first use; Feed writes into the car's sound module and
 * runs one update of the set, which leaves its ratio in clipsValue and its sources in the layers.
 * Results carry over between updates, so several tests depend on the order of their Feed calls.
 * The last ones turn to the mixer level, pausing, replay and destruction.
 */
#include "presentation/sound/PlayerCarSounds.h"
#include "cars/controller/RaceState.h"
#include "cars/modules/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/math/MathFunctions.h"
#include "engine/resources/Resources.h"
#include "presentation/sound/SoundFixture.h"

#include <cmath>

namespace sound_test {
namespace {

using Module::Audio::PlayerCarSounds;
using Module::Cars::RaceState;

class PlayerCarSoundsTest : public SoundFixture {
protected:
    // The upgrade level counts only in the call that makes the car; later calls return the set of
    // the car already there. Feed and Rpm use the car directly, so a test must call Set before
    // them.
    PlayerCarSounds& Set(int upgradeLevel = 0) {
        if (car == nullptr) {
            car = &MakeCar("prefab_EngineSound_AstraWR", true, upgradeLevel);
        }
        return SetOf<PlayerCarSounds>(*car);
    }
    // One update of the set with the engine at the RPM and the throttle as given.
    void Feed(float rpm, bool gas) {
        Module::Audio::Sound& sound = Sound(*car);
        sound.RPM = rpm;
        sound.gasPedalPressing = gas;
        Set().OnUpdate(Frame);
    }
    float Rpm(float ratio) { return ratio * car->engine->maxRPM; }

    Module::Cars::CarController* car = nullptr;
};

TEST_F(PlayerCarSoundsTest, TheSetUpTakesTheEngineAndRaisesThePitchByATenthPerUpgradeLevel) {
    for (const int level : {0, 3}) {
        // Clearing the pointer makes Set build a new car; otherwise level 3 would be ignored and
        // the first car checked twice.
        car = nullptr;
        const PlayerCarSounds& set = Set(level);
        EXPECT_TRUE(set.ready);
        EXPECT_FLOAT_EQ(set.maxRPMLimit, car->engine->maxRPM);
        EXPECT_FLOAT_EQ(set.currentRPM, car->engine->minRPM);
        EXPECT_FLOAT_EQ(set.dopplerLevel, 0.4f) << "the player's set starts at doppler 0.4";
        // Level 0 gives 0.94 and level 3 gives 0.94 + 0.3 = 1.24.
        EXPECT_NEAR(set.pitchMultiplier, 0.94f + 0.1f * static_cast<float>(level), 1e-5f) << level;
    }
}

TEST_F(PlayerCarSoundsTest, TheRatioNeverLeavesZeroToOneWithTheFlutterAndTheFallsAndLandingsMoveIt) {
    PlayerCarSounds& set = Set();
    Feed(car->engine->maxRPM, false);
    EXPECT_FLOAT_EQ(set.clipsValue, 1.0f) << "at the limit at rest, exactly 1";
    bool fluttered = false;
    for (int frame = 0; frame < 30; ++frame) {
        RunSeconds(Frame);
        Feed(Rpm(0.5f), true);
        const float swing = set.clipsValue - set.orgClipsValue;
        // The flutter's bound runs from 0.01 to 0.016 with the ratio, so at 0.5 it is 0.013 either
        // way.
        EXPECT_LE(std::abs(swing), engine::math::Lerp(0.01f, 0.016f, 0.5f) + 1e-6f);
        fluttered = fluttered || swing != 0.0f;
        // At the limit an upward flutter would pass 1, so this checks that the ratio is held
        // there.
        Feed(car->engine->maxRPM, true);
        EXPECT_LE(set.clipsValue, 1.0f);
    }
    EXPECT_TRUE(fluttered) << "the throttle adds the flutter";

    struct Case {
        float fromY;
        float toY;
        float ratio;
        float lowest;
        float highest;
    };
    // A landing (the fall stops: deltaY -5) dips by 5 x 0.15..0.30; a fall (deltaY +0.5) raises by 0.5 x 0.15..0.30.
    for (const Case& row : {Case{-5.0f, 0.0f, 0.5f, 0.0f, 0.0f}, Case{-0.5f, 0.0f, 0.5f, 0.35f, 0.425f},
                            Case{0.0f, -0.5f, 0.5f, 0.575f, 0.65f}, Case{0.0f, -5.0f, 0.5f, 1.0f, 1.0f}}) {
        // The first update only gives the set a previous height speed to compare with; the second
        // sees the change. The throttle is off, so no flutter blurs the bounds. From 0.5, a change
        // of 0.5 dips to between 0.35 and 0.425 or rises to between 0.575 and 0.65, while a change
        // of 5 overshoots and is held at 0 or 1.
        car->velocity = engine::Vector3(0.0f, row.fromY, 0.0f);
        Feed(Rpm(row.ratio), false);
        car->velocity = engine::Vector3(0.0f, row.toY, 0.0f);
        Feed(Rpm(row.ratio), false);
        EXPECT_GE(set.clipsValue, row.lowest - 1e-5f) << row.fromY << " -> " << row.toY;
        EXPECT_LE(set.clipsValue, row.highest + 1e-5f) << row.fromY << " -> " << row.toY;
    }
}

TEST_F(PlayerCarSoundsTest, TheLayersCrossFadeOverTheRatioAndTheHighLayerIsKeptWhenItFallsSilent) {
    PlayerCarSounds& set = Set();
    struct Case {
        float ratio;
        bool idle;
        bool low;
        bool medium;
        bool high;
    };
    // The last row repeats the ratio 0.35 after 0.9 has been played. The high layer had no source
    // the first time and has one now, so the outcome depends on the order of the rows.
    car->SetState(RaceState::Started);
    // A source is made in the update that finds its layer audible, so each ratio is held for a few updates.
    for (const Case& row : {Case{0.05f, true, false, false, false}, Case{0.35f, false, true, false, false},
                            Case{0.65f, false, false, true, false}, Case{0.9f, false, false, false, true},
                            Case{0.35f, false, true, false, true}}) {
        for (int frame = 0; frame < 20; ++frame) {
            Feed(Rpm(row.ratio), true);
        }
        EXPECT_EQ(static_cast<bool>(set.engineIdle.source), row.idle) << row.ratio;
        EXPECT_EQ(static_cast<bool>(set.lowOn.source), row.low) << row.ratio;
        EXPECT_EQ(static_cast<bool>(set.medOn.source), row.medium) << row.ratio;
        EXPECT_EQ(static_cast<bool>(set.highOn.source), row.high) << row.ratio;
    }
    const float kept = set.highOn.source->Volume();
    EXPECT_GT(kept, 0.1f) << "the high layer keeps its last volume";
    ASSERT_TRUE(set.lowOn.source);
    // The pitch is read at clipsValue and not at 0.35, because the pressed throttle adds flutter
    // to the ratio in each update.
    EXPECT_NEAR(set.lowOn.source->Pitch(), set.lowOn.Pitch(set.clipsValue) * set._pitchMultiplier, 1e-5f);
}

TEST_F(PlayerCarSoundsTest, TheOffLayerPlaysOnReleaseAndFullThrottleRemovesItWithoutMakingAnother) {
    PlayerCarSounds& set = Set();
    car->SetState(RaceState::Started);
    Feed(Rpm(0.5f), false);
    ASSERT_TRUE(set.off.source) << "released throttle";
    // The car is not ticked here, so the full throttle is written into what the set reads of it.
    set.gasPedalValue = 1.0f;
    Module::Audio::Sound& sound = Sound(*car);
    sound.gasPedalPressing = true;
    sound.RPM = Rpm(0.5f);
    const_cast<Module::Cars::CarReading&>(car->Reading()).throttle = 1.0f;
    set.OnUpdate(Frame);
    EXPECT_FALSE(set.off.source) << "volume 0 under full throttle";
    // More updates under the same throttle show that the removed layer is not made again a moment
    // later.
    for (int frame = 0; frame < 10; ++frame) {
        set.OnUpdate(Frame);
    }
    EXPECT_FALSE(set.off.source) << "none is made while the throttle is pressed";
}

TEST_F(PlayerCarSoundsTest, TheFactorsFollowTheThrottleInTheRaceAndJumpInTheCountdown) {
    PlayerCarSounds& set = Set();
    const float pitch = set.pitchMultiplier;
    // Both factors start away from their targets, so reaching them in one update proves a jump and
    // not a ramp.
    set._pitchMultiplier = 0.5f;
    set._engineVolume = 0.2f;
    car->SetState(RaceState::None);
    Feed(Rpm(0.3f), true);
    EXPECT_FLOAT_EQ(set._pitchMultiplier, pitch) << "the countdown's throttle sets both at once";
    EXPECT_FLOAT_EQ(set._engineVolume, set.engineVolume);
    car->SetState(RaceState::Started);
    Feed(Rpm(0.3f), false);
    // One ramp step covers the share 10 x Frame of the gap to 0.8 of the set's pitch; for a pitch
    // of 0.94 that target is 0.752. The volume moves from 1 towards 0.4 in the same way, at 8 x
    // Frame. The start values are the ones left by the countdown update above.
    EXPECT_NEAR(set._pitchMultiplier, pitch + 10.0f * Frame * (0.8f * pitch - pitch), 1e-5f);
    EXPECT_NEAR(set._engineVolume, 1.0f + 8.0f * Frame * (0.4f - 1.0f), 1e-5f);
}

TEST_F(PlayerCarSoundsTest, TheFirstPersonViewSetsTheEngineLevelAndTheOtherViewsRestoreIt) {
    PlayerCarSounds& set = Set();
    engine::AudioMixer& mixer = *engine::Resources::Load<engine::AudioMixer>("UIMixer");
    // Starts at a value that neither view is expected to give, so a level that was not written
    // cannot pass.
    float level = -1.0f;
    set.OnCameraAngleChanged(CameraAngle::FPS);
    ASSERT_TRUE(mixer.GetFloat(PlayerCarSounds::EngineVolumeName, level));
    EXPECT_FLOAT_EQ(level, 1.1f);
    set.OnCameraAngleChanged(CameraAngle::TPS);
    ASSERT_TRUE(mixer.GetFloat(PlayerCarSounds::EngineVolumeName, level));
    EXPECT_FLOAT_EQ(level, set.engineLevel);
}

TEST_F(PlayerCarSoundsTest, EffectsOffMidRaceRemoveEverySourceAndPausingTwiceRemovesThemOnce) {
    PlayerCarSounds& set = Set();
    car->SetState(RaceState::Started);
    for (int frame = 0; frame < 5; ++frame) {
        Feed(Rpm(0.9f), true);
    }
    ASSERT_TRUE(set.highOn.source);
    // The source is checked with no update in between: switching effects off must remove it within
    // the call itself.
    Sound(*car).SetActive(false);
    EXPECT_FALSE(set.highOn.source);
    for (int frame = 0; frame < 5; ++frame) {
        Feed(Rpm(0.9f), true);
    }
    EXPECT_FALSE(set.highOn.source) << "nothing comes back while effects are off";
    Sound(*car).SetActive(true);
    Feed(Rpm(0.9f), true);
    EXPECT_TRUE(set.highOn.source);

    Sound(*car).SetPaused(true);
    EXPECT_FALSE(set.highOn.source);
    Feed(Rpm(0.9f), true);
    EXPECT_TRUE(set.alreadyDestroyed);
    // Pausing is a state and not a count: after two pauses, the single resume below is enough to
    // bring the sources back.
    Sound(*car).SetPaused(true);
    EXPECT_TRUE(set.paused);
    Sound(*car).SetPaused(false);
    Feed(Rpm(0.9f), true);
    EXPECT_TRUE(set.highOn.source) << "resuming makes them again in the next update";
}

TEST_F(PlayerCarSoundsTest, TheIntroSetsTheDopplerAndAReplayedCarRunsAtSevenEighthsOfItsRecordedRPM) {
    PlayerCarSounds& set = Set();
    Sound(*car).IntoStarted();
    EXPECT_FLOAT_EQ(set.dopplerLevel, 1.0f);
    Sound(*car).IntroComplete();
    EXPECT_FLOAT_EQ(set.dopplerLevel, 0.0f);

    Module::Cars::Snapshot recorded;
    recorded.RPM = 6000.0f;
    // 0.05 lies under the 0.1 limit, so the skid of 0.5 set on the next line must be wiped by the
    // replay step.
    recorded.speedFactor = 0.05f;
    set.skidAmount = 0.5f;
    Sound(*car).ReplayFixedUpdate(recorded);
    // 6000 x 0.875 = 5250.
    EXPECT_FLOAT_EQ(Sound(*car).RPM, 6000.0f * 0.875f);
    EXPECT_FLOAT_EQ(set.skidAmount, 0.0f) << "no screech below speed factor 0.1";
    EXPECT_TRUE(Sound(*car).gasPedalPressing);
    // A snapshot carries no pedal state in this test, so the throttle is taken from the stop
    // lights: pressed while they are off, released once they are on.
    recorded.stopLightsOn = true;
    Sound(*car).ReplayFixedUpdate(recorded);
    EXPECT_FALSE(Sound(*car).gasPedalPressing);
}

TEST_F(PlayerCarSoundsTest, DestroyingTheSetLeavesNoSetAndNoVoice) {
    PlayerCarSounds& set = Set();
    car->SetState(RaceState::Started);
    for (int frame = 0; frame < 5; ++frame) {
        Feed(Rpm(0.9f), true);
    }
    // The reference is taken before Destroy, because the module's pointer to the set is null
    // afterwards. It tests as false once the object is gone.
    const engine::Ref<engine::SceneObject> object = &set.GetSceneObject();
    Sound(*car).Destroy();
    EXPECT_EQ(Sound(*car).soundModule, nullptr);
    EXPECT_FLOAT_EQ(Sound(*car).RPMRate(), 0.0f);
    // The object is looked at only after the engine has been run, here for no game time.
    RunSeconds(0.0f);
    EXPECT_FALSE(object) << "the set's object is gone";
    // No expectation follows these calls: the test passes if they return normally with no set to
    // work on.
    Sound(*car).Update(Frame);
    Sound(*car).PlayCarCollision(1.0f);
    Sound(*car).SetPaused(true);
}

} // namespace
} // namespace sound_test
