/*
 * Drives the parts of the player's sound set one update at a time and compares the sources they
 * hold with the state they were given. Tests write speed, skid and throttle into the shared set,
 * and wheels, slide and road into the car's reading, then call a part's OnUpdate. Drive has to run
 * first, because Set, PartOf and Reading all go through the car it makes. A derived fixture adds a
 * separate engine voice that takes its state from the same set.
 */
#include "cars/controller/RaceState.h"
#include "cars/modules/Inputs.h"
#include "engine/core/Json.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "presentation/sound/ChasisSounds.h"
#include "presentation/sound/EngineSound.h"
#include "presentation/sound/MuffierPluckSound.h"
#include "presentation/sound/PlayerCarSounds.h"
#include "presentation/sound/SoundFixture.h"
#include "presentation/sound/SuperChargerSound.h"
#include "presentation/sound/TireSounds.h"
#include "race/track/RoadSettings.h"
#include "race/track/TrackSettings.h"

namespace sound_test {
namespace {

using Module::Audio::PlayerCarSounds;
using Module::Cars::CarReading;
using Module::Cars::RaceState;

// The player's car on a track whose road is asphalt (the roll is covered by a loud skid) and whose off-road is
// gravel (the roll plays always).
class ContinuousSoundPartsTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        const engine::Json roads = engine::Json::array(
            {{{"tag", "Road"}, {"settings", "ground_Asphalt"}}, {{"tag", "Offroad"}, {"settings", "ground_Gravel"}}});
        // The settings are built from data into the active scene, so they are in place before a
        // test calls Drive to make its car.
        engine::InstantiateData(
            {{"name", "TrackSettings"},
             {"components", engine::Json::array({{{"type", "TrackSettings"}, {"roadSettings", roads}}})}},
            nullptr, &engine::SceneManager::ActiveSceneOrNew());
        ASSERT_NE(Module::Core::TrackSettings::Instance(), nullptr);
    }
    // The car's own ticks are held, so what a test writes into its reading stays while frames run.
    void Drive(const char* setTemplate) {
        car = &MakeCar(setTemplate, true);
        car->SetState(RaceState::Started);
        car->SetEnabled(false);
    }
    PlayerCarSounds& Set() { return SetOf<PlayerCarSounds>(*car); }
    // The set's template must contain the part, since the result of the search is dereferenced
    // directly.
    template <typename Part> Part& PartOf() { return *Set().GetSceneObject().FindInChildren<Part>(true); }
    CarReading& Reading() { return const_cast<CarReading&>(car->Reading()); }

    Module::Cars::CarController* car = nullptr;
};

TEST_F(ContinuousSoundPartsTest, ALoudSkidCoversTheRollUnlessTheGroundsRollPlaysAlways) {
    Drive("prefab_EngineSound_AstraWR");
    auto& tyres = PartOf<Module::Audio::TireSounds>();
    struct Case {
        RoadTag road;
        bool rollUnderSkid;
    };
    // Skid goes 0, 1, 0.3, 0 within each row. Ending at 0 matters: the next row begins by
    // expecting no skid source.
    for (const Case& row : {Case{RoadTag::Road, false}, Case{RoadTag::Offroad, true}}) {
        Reading().road = row.road;
        Set().speedFactor = 0.5f;
        Set().skidAmount = 0.0f;
        tyres.OnUpdate();
        EXPECT_FALSE(tyres.skidSound);
        ASSERT_TRUE(tyres.rollingSound) << "rolling at half speed";
        // The clip is remembered rather than the source, because on the road the source goes under
        // the loud skid and the roll that returns may be another one.
        const engine::AudioClip* rolling = tyres.rollingSound->Clip();

        Set().skidAmount = 1.0f;
        tyres.OnUpdate();
        ASSERT_TRUE(tyres.skidSound);
        // The 0.4 volume divides the two cases: above it the road's roll is covered, and at or
        // below it the roll is heard again.
        EXPECT_GT(tyres.skidSound->Volume(), 0.4f);
        EXPECT_EQ(static_cast<bool>(tyres.rollingSound), row.rollUnderSkid);

        Set().skidAmount = 0.3f;
        tyres.OnUpdate();
        ASSERT_TRUE(tyres.skidSound) << "a quieter skid";
        EXPECT_LE(tyres.skidSound->Volume(), 0.4f);
        ASSERT_TRUE(tyres.rollingSound) << "the roll returns as the skid quietens";
        EXPECT_EQ(tyres.rollingSound->Clip(), rolling);
        Set().skidAmount = 0.0f;
        tyres.OnUpdate();
        EXPECT_FALSE(tyres.skidSound) << "the skid stops";
    }
    // The set's speedFactor is still 0.5 here, so the zero expected below is the part's own copy
    // being reset when the car is no longer near.
    Set().isNearToCamera = false;
    tyres.OnUpdate();
    EXPECT_FALSE(tyres.rollingSound);
    EXPECT_FLOAT_EQ(tyres.speedFactor, 0.0f);
}

TEST_F(ContinuousSoundPartsTest, TheRollIsAtItsFullestFromSeventySevenPerCentOfTopSpeed) {
    Drive("prefab_EngineSound_AstraWR");
    auto& tyres = PartOf<Module::Audio::TireSounds>();
    tyres.OnUpdate();
    // The fullest roll is the curve's value at 1, scaled by the part's master volume.
    const float full = tyres.rollingVolCurve.Evaluate(1.0f) * tyres.masterVolume;
    // All three speeds must give the curves' end values, which means the input to the curves
    // already reaches 1 at 0.77 and stays there.
    for (const float speedFactor : {0.77f, 0.9f, 1.0f}) {
        Set().speedFactor = speedFactor;
        tyres.OnUpdate();
        ASSERT_TRUE(tyres.rollingSound) << speedFactor;
        EXPECT_NEAR(tyres.rollingSound->Volume(), full, 1e-3f) << speedFactor;
        EXPECT_NEAR(tyres.rollingSound->Pitch(), tyres.rollingPitchCurve.Evaluate(1.0f), 1e-3f) << speedFactor;
    }
    Set().speedFactor = 0.5f;
    tyres.OnUpdate();
    // The margin of 0.05 shows that the volume really depends on speed below the limit, and that
    // the equal values above do not come from a flat curve.
    EXPECT_LT(tyres.rollingSound->Volume(), full - 0.05f);
}

TEST_F(ContinuousSoundPartsTest, ALandingThudsOnceAfterTheWheelsLeftTheGroundLouderAtLowSpeed) {
    Drive("prefab_EngineSound_AstraWR");
    auto& chassis = PartOf<Module::Audio::ChasisSounds>();
    EXPECT_NEAR(Module::Audio::ChasisSounds::LandingVolume(0.0f), 0.99f, 0.005f);
    EXPECT_NEAR(Module::Audio::ChasisSounds::LandingVolume(1.0f), 0.81f, 0.005f);
    struct Case {
        float speedFactor;
    };
    // Each row takes the wheels through 4, 1 and 2: on the ground, in the air, landed. Two wheels
    // are enough for a landing, while one still counts as airborne.
    for (const Case& row : {Case{0.0f}, Case{1.0f}}) {
        Set().speedFactor = row.speedFactor;
        Reading().groundedWheels = 4;
        chassis.OnUpdate();
        Reading().groundedWheels = 1;
        chassis.OnUpdate();
        EXPECT_FALSE(chassis.oneShotSound) << "one wheel down is still in the air";
        Reading().groundedWheels = 2;
        chassis.OnUpdate();
        ASSERT_TRUE(chassis.oneShotSound) << row.speedFactor;
        EXPECT_FLOAT_EQ(chassis.oneShotSound->Volume(), Module::Audio::ChasisSounds::LandingVolume(row.speedFactor));
        EXPECT_FLOAT_EQ(chassis.oneShotSound->Pitch(), Module::Audio::ChasisSounds::LandingPitch(row.speedFactor));
        // The address is kept to tell the same source from a new one: a second landing would put
        // another thud in its place.
        const engine::AudioSource* thud = chassis.oneShotSound.Get();
        chassis.OnUpdate();
        EXPECT_EQ(chassis.oneShotSound.Get(), thud) << "still playing, and no second landing";
        // Stopping the source does not clear the reference by itself; the part lets go of it in
        // its next update. This also leaves the second row to start without a thud.
        chassis.oneShotSound->Stop();
        chassis.OnUpdate();
        EXPECT_FALSE(chassis.oneShotSound) << "a stopped thud goes";
    }
}

TEST_F(ContinuousSoundPartsTest, TheBodyRattlesWithTheSlideWhileMovingAndOnlyInTheRace) {
    Drive("prefab_EngineSound_AstraWR");
    auto& chassis = PartOf<Module::Audio::ChasisSounds>();
    struct Case {
        float slide;
        float speedFactor;
        RaceState state;
        bool rattles;
    };
    // The first row rattles and each later row breaks one condition: speed 0.05 is too slow, slide
    // 0.05 is too small, and the last has no started race. The loop from the first row must
    // therefore also be removed in the second.
    for (const Case& row : {Case{-0.8f, 0.5f, RaceState::Started, true}, Case{0.8f, 0.05f, RaceState::Started, false},
                            Case{0.05f, 0.5f, RaceState::Started, false}, Case{0.8f, 0.5f, RaceState::None, false}}) {
        car->SetState(row.state);
        Reading().slideAmount = row.slide;
        Set().speedFactor = row.speedFactor;
        chassis.OnUpdate();
        chassis.OnUpdate();
        ASSERT_EQ(static_cast<bool>(chassis.shakeSound), row.rattles) << row.slide << " " << row.speedFactor;
        if (row.rattles) {
            // The slide of -0.8 counts by its size, 0.8, so the pitch is 0.8 + 1.5 x 0.8 = 2.0 and
            // the volume curve is read at 0.8.
            EXPECT_FLOAT_EQ(chassis.shakeSound->Pitch(), 0.8f + 1.5f * 0.8f);
            EXPECT_FLOAT_EQ(chassis.shakeSound->Volume(), chassis.shakeVolCurve.Evaluate(0.8f) * chassis.masterVolume);
        }
    }
}

TEST_F(ContinuousSoundPartsTest, TheSuperchargerWhinesOnOneLoopOnThrottleAndTheOtherOffIt) {
    Drive("prefab_EngineSound_VantaDrift");
    auto& blower = PartOf<Module::Audio::SuperChargerSound>();
    // Half of the limit puts both charger curves at 0.5, so only the pedal changes the expected
    // volume from row to row.
    Set().currentRPM = 0.5f * Set().maxRPMLimit;
    struct Case {
        bool throttle;
        float input;
    };
    // On, off and on again makes the part change loops in both directions.
    for (const Case& row : {Case{true, 0.6f}, Case{false, 0.2f}, Case{true, 1.0f}}) {
        Set().gasPedalPressing = row.throttle;
        Set().gasPedalValue = row.input;
        blower.OnUpdate();
        // The names are taken by reference after the update, so kept is the loop that this update
        // should have left sounding.
        engine::Ref<engine::AudioSource>& kept = row.throttle ? blower.chargerOnLoop : blower.chargerOffLoop;
        ASSERT_TRUE(kept) << row.throttle;
        EXPECT_FALSE(row.throttle ? blower.chargerOffLoop : blower.chargerOnLoop) << "one loop at a time";
        EXPECT_EQ(kept->Clip(), (row.throttle ? blower.chargerOnLoopClip : blower.chargerOffLoopClip).Get());
        // On the throttle the loudness grows with the pedal, and off it with the release: an input
        // of 0.6 gives 0.6 on the throttle, and 0.2 gives 1 - 0.2 = 0.8 off it.
        const float share = row.throttle ? row.input : 1.0f - row.input;
        EXPECT_FLOAT_EQ(kept->Volume(), blower.chargerVolCurve.Evaluate(0.5f) * blower.masterVolume * share);
        EXPECT_FLOAT_EQ(kept->Pitch(), blower.chargerPitchCurve.Evaluate(0.5f));
    }
}

TEST_F(ContinuousSoundPartsTest, LiftingOffHighPopsForAFractionOfASecondLongestInAHeavySlide) {
    Drive("prefab_EngineSound_AstraWR");
    auto& pops = PartOf<Module::Audio::MuffierPluckSound>();
    struct Case {
        float ratio;
        float slide;
        bool brake;
        // Bounds in seconds for the play time. Equal bounds ask for an exact time, as with 0.6 in
        // the heavy slide, and zero for both marks a row where nothing may pop.
        float shortest;
        float longest;
    };
    // The brake arms the pops as the throttle does: they fire once both are let go.
    for (const Case& row : {Case{0.9f, 0.0f, false, 0.15f, 0.4f}, Case{0.9f, 0.95f, false, 0.6f, 0.6f},
                            Case{0.9f, 0.0f, true, 0.15f, 0.4f}, Case{0.2f, 0.0f, false, 0.0f, 0.0f}}) {
        Sound(*car).RPM = row.ratio * Set().maxRPMLimit;
        Reading().slideAmount = row.slide;
        // The throttle has to be seen pressed in one update and released in a later one; the
        // release is what starts the pops, so a single update cannot show them.
        Set().gasPedalPressing = true;
        pops.OnUpdate();
        EXPECT_FALSE(pops.offLoop) << "armed on the throttle";
        Set().gasPedalPressing = false;
        car->inputs->brakePressed = row.brake;
        pops.OnUpdate();
        if (row.brake) {
            EXPECT_FALSE(pops.offLoop) << "held armed while braking";
            car->inputs->brakePressed = false;
            pops.OnUpdate();
        }
        // IsPlaying belongs to the class and not to one part, so it is checked along with the loop
        // to show that a low ratio leaves it unset.
        if (row.longest == 0.0f) {
            EXPECT_FALSE(pops.offLoop) << "too low a ratio to pop";
            EXPECT_FALSE(Module::Audio::MuffierPluckSound::IsPlaying);
            continue;
        }
        ASSERT_TRUE(pops.offLoop) << row.ratio << " " << row.slide;
        EXPECT_TRUE(Module::Audio::MuffierPluckSound::IsPlaying);
        EXPECT_GE(pops._playTime, row.shortest);
        EXPECT_LE(pops._playTime, row.longest);
        // Stops 0.05 s short of the end and then runs 0.1 s, which lands 0.05 s past it. A play
        // time of 0.15 s is thus checked at 0.10 s and at 0.20 s.
        RunSeconds(pops._playTime - 0.05f);
        EXPECT_TRUE(pops.offLoop);
        EXPECT_TRUE(Module::Audio::MuffierPluckSound::IsPlaying);
        RunSeconds(0.1f);
        EXPECT_FALSE(pops.offLoop) << "the pops end after their time";
        EXPECT_FALSE(Module::Audio::MuffierPluckSound::IsPlaying) << "exactly while the loop exists";
        EXPECT_EQ(pops.oneShotController, 0);
    }
}

// A second engine voice beside the set's layers, with the set's recordings.
class EngineVoiceTest : public ContinuousSoundPartsTest {
protected:
    Module::Audio::EngineSound& Voice() {
        engine::SceneObject& object = engine::InstantiateData(
            {{"name", "Voice"}, {"components", engine::Json::array({{{"type", "EngineSound"}}})}},
            &Set().GetTransform(), nullptr);
        auto& voice = *object.GetComponent<Module::Audio::EngineSound>();
        voice.Initialize(Set());
        // The pairs hold pointers, so the assignments reach the voice's own layers. Only the clip
        // and the two curves are copied; the sources are left out, and the voice has to make its
        // own.
        for (auto [own, set] : {std::pair{&voice.engineIdle, &Set().engineIdle}, std::pair{&voice.off, &Set().off},
                                std::pair{&voice.lowOn, &Set().lowOn}, std::pair{&voice.medOn, &Set().medOn},
                                std::pair{&voice.highOn, &Set().highOn}}) {
            own->clip = set->clip;
            own->volCurve = set->volCurve;
            own->pitchCurve = set->pitchCurve;
        }
        return voice;
    }
};

TEST_F(EngineVoiceTest, QuietLayersSoundDownToAHundredthAndTheHighLayerIsKept) {
    Drive("prefab_EngineSound_AstraWR");
    Module::Audio::EngineSound& voice = Voice();
    Set().gasPedalPressing = true;
    Set().gasPedalValue = 1.0f;
    // The low layer's curve at 0.16 is 0.05: below the set's level, above the voice's.
    Set().clipsValue = 0.16f;
    voice.OnUpdate();
    ASSERT_TRUE(voice.lowOn.source);
    EXPECT_GT(voice.lowOn.Volume(0.16f), Module::Audio::EngineSound::optimisationLevel);
    EXPECT_LT(voice.lowOn.Volume(0.16f), PlayerCarSounds::optimisationLevel);
    EXPECT_FALSE(voice.off.source) << "no released-throttle layer on throttle";

    // At this ratio the high layer takes over. The check comes after two updates, so the low layer
    // must not only go but also stay away.
    Set().clipsValue = 0.95f;
    voice.OnUpdate();
    voice.OnUpdate();
    ASSERT_TRUE(voice.highOn.source);
    EXPECT_FALSE(voice.lowOn.source) << "the low layer goes at its level";
    // Back at a low ratio, a layer that followed the level rule would lose its source; the high
    // layer is the exception.
    Set().clipsValue = 0.3f;
    voice.OnUpdate();
    EXPECT_TRUE(voice.highOn.source) << "the high layer is never dropped by its level";

    // The sources must go in a single update, the kept high layer included.
    Set().isNearToCamera = false;
    voice.OnUpdate();
    for (const auto* layer : {&voice.engineIdle, &voice.off, &voice.lowOn, &voice.medOn, &voice.highOn}) {
        EXPECT_FALSE(layer->source) << "the set may not sound: every source goes";
    }
}

TEST_F(EngineVoiceTest, TheVoiceRampsAtItsOwnRatesByRaceStateAndThrottle) {
    Drive("prefab_EngineSound_AstraWR");
    Module::Audio::EngineSound& voice = Voice();
    struct Case {
        RaceState state;
        bool throttle;
        float pitchTarget;
        float volumeTarget;
    };
    // The ramped values carry over between rows, so the second row falls from 1.0 to 0.7 and 0.4
    // and the third climbs again. The last two rows share their targets: before the start the
    // throttle makes no difference.
    for (const Case& row : {Case{RaceState::Started, true, 1.0f, 1.0f}, Case{RaceState::Started, false, 0.7f, 0.4f},
                            Case{RaceState::None, true, 0.9f, 0.8f}, Case{RaceState::None, false, 0.9f, 0.8f}}) {
        car->SetState(row.state);
        Set().gasPedalPressing = row.throttle;
        Set().turboState = false;
        for (int frame = 0; frame < 120; ++frame) {
            // The voice's OnUpdate takes no time step, unlike the set's, so a frame of game time
            // is run before each call.
            RunSeconds(Frame);
            voice.OnUpdate();
        }
        // The underscored members are the running values; the plain ones are the base factors that
        // scale the targets. After 120 frames the ramp must be within 0.001 of its target.
        EXPECT_NEAR(voice._pitchMultiplier, row.pitchTarget * voice.pitchMultiplier, 1e-3f) << row.throttle;
        EXPECT_NEAR(voice._engineVolume, row.volumeTarget * voice.engineVolume, 1e-3f) << row.throttle;
    }
}

} // namespace
} // namespace sound_test
