/*
 * Checks the parts of the player's sound set one by one, without a race: collision, nitro,
 * handbrake, gear shift and turbocharger. A test either calls the car's sound as the game would
 * and runs frames, or sets the flags on the set and calls the part's own update directly. In both
 * cases the evidence is the part's source slot, which is filled while a sound plays and empty once
 * it has been removed. Most waiting times are worked out from the clips' own lengths, so they
 * follow the clips in the template.
 */
#include "cars/controller/RaceState.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "presentation/sound/CollisionSound.h"
#include "presentation/sound/GearShiftingSound.h"
#include "presentation/sound/HandbrakeSound.h"
#include "presentation/sound/NitroSound.h"
#include "presentation/sound/PlayerCarSounds.h"
#include "presentation/sound/SoundFixture.h"
#include "presentation/sound/TurboChargerSound.h"

namespace sound_test {
namespace {

using Module::Audio::PlayerCarSounds;

class SoundPartsTest : public SoundFixture {
protected:
    // The car is the player's, at upgrade level 0 and with a turbo module. It enters the Started
    // state only after its sound set has been taken over.
    void SetUp() override {
        SoundFixture::SetUp();
        car = &MakeCar("prefab_EngineSound_AstraWR", true, 0, true);
        car->SetState(Module::Cars::RaceState::Started);
    }
    PlayerCarSounds& Set() { return SetOf<PlayerCarSounds>(*car); }
    Module::Audio::CollisionSound& Collision() { return *Set().collisionSounds; }

    Module::Cars::CarController* car = nullptr;
};

TEST_F(SoundPartsTest, ACollisionPlaysOnceAtATimeAndGoesAfterTheCollisionClipsLengthEvenAsACrash) {
    struct Case {
        float volume;
        bool crash;
    };
    // The volume picks the clip: 0.7 gives the collision clip at a varying pitch, 1.0 the crash
    // clip at exactly double pitch.
    for (const Case& row : {Case{0.7f, false}, Case{1.0f, true}}) {
        Sound(*car).PlayCarCollision(row.volume);
        const engine::AudioSource* played = Collision().collisionSound.Get();
        ASSERT_NE(played, nullptr) << row.volume;
        EXPECT_EQ(played->Clip(), row.crash ? Collision().crashClip.Get() : Collision().collisionClip.Get());
        if (row.crash) {
            EXPECT_FLOAT_EQ(played->Pitch(), 2.0f);
            EXPECT_LE(Collision().crashClip->Length(), 2.0f * Collision().collisionClip->Length())
                << "at double pitch the crash ends within the collision's time";
        } else {
            EXPECT_GE(played->Pitch(), 0.5f);
            EXPECT_LE(played->Pitch(), 2.0f);
        }
        // The removal runs as a tween under an id of the class, and for both cases it is timed by
        // the collision clip, not by the clip that plays.
        EXPECT_TRUE(engine::Tweens::IsTweening(Module::Audio::CollisionSound::RemovalTweenId));
        Sound(*car).PlayCarCollision(0.9f);
        EXPECT_EQ(Collision().collisionSound.Get(), played) << "a second hit during the first plays nothing";
        // Stops 0.05 s short of the removal; the 0.1 s run further down then ends about 0.05 s
        // past it, which brackets the moment from both sides.
        RunSeconds(Collision().collisionClip->Length() - 0.05f);
        EXPECT_EQ(Collision().collisionSound.Get(), played);
        RunSeconds(0.1f);
        EXPECT_EQ(Collision().collisionSound.Get(), nullptr) << row.volume;
    }
    Sound(*car).PlayCarCollision(0.04f);
    EXPECT_EQ(Collision().collisionSound.Get(), nullptr) << "below 0.05 nothing plays";
}

TEST_F(SoundPartsTest, TheNitroShotFollowsTheTurboPressATenthOfASecondLaterInRealTimeAndStopsAtFortyPercent) {
    Module::Audio::NitroSound& nitro = *Set().nitroSound;
    const float length = nitro.oneShotClip->Length();
    // At scale zero only a delay counted in real time can run out, so the shot appearing at all
    // proves which clock it uses.
    engine::Time::SetTimeScale(0.0f);
    Sound(*car).OnTurboPressed(0);
    RunSeconds(0.08f);
    EXPECT_FALSE(nitro.oneShotSound) << "not before 0.1 s";
    RunSeconds(0.04f);
    ASSERT_TRUE(nitro.oneShotSound) << "real time runs while the game's time stands";
    // This second press must not prolong the shot. The first shot has played about 0.02 s here, so
    // the next check falls at 0.02 + 0.12 + 0.4 * length - 0.2, just before the cut, and the last
    // one 0.1 s later, just after it. A shot restarted by this press would still be sounding then.
    Sound(*car).OnTurboPressed(0);
    RunSeconds(0.12f);
    RunSeconds(0.4f * length - 0.2f);
    EXPECT_TRUE(nitro.oneShotSound);
    RunSeconds(0.1f);
    EXPECT_FALSE(nitro.oneShotSound) << "cut at 40 % of the clip";
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(SoundPartsTest, TheTutorialForcesTheNitroShotWhileTheSetMayNotSound) {
    // The plain case runs first, so a shot left over from the tutorial case cannot be taken for
    // one of its own.
    for (const bool tutorial : {false, true}) {
        Set().isTutorial = tutorial;
        Sound(*car).SetPaused(true);
        Set().OnTurboPresed();
        RunSeconds(0.15f);
        EXPECT_EQ(static_cast<bool>(Set().nitroSound->oneShotSound), tutorial) << tutorial;
        RunSeconds(1.0f);
    }
}

TEST_F(SoundPartsTest, TheHandbrakeRatchetsOncePerPressWithoutStacking) {
    Module::Audio::HandbrakeSound& handbrake = *Set().handbrakeSound;
    Sound(*car).OnHandbrakePressed();
    const engine::AudioSource* played = handbrake._sound.Get();
    ASSERT_NE(played, nullptr);
    Sound(*car).OnHandbrakePressed();
    EXPECT_EQ(handbrake._sound.Get(), played);
    RunSeconds(handbrake.clip->Length() + 0.05f);
    EXPECT_FALSE(handbrake._sound);
}

TEST_F(SoundPartsTest, AShiftSoundFinishesAfterTheSetStopsAndASupersededOneIsRemovedWhenItEnds) {
    auto& shift = *Set().GetSceneObject().FindInChildren<Module::Audio::GearShiftingSound>(true);
    Set().isShifting = true;
    shift.OnUpdate();
    ASSERT_TRUE(shift.shiftingSound);
    // Held as a Ref and not as a raw pointer, because it is tested again after the source has been
    // destroyed and must then read as empty.
    const engine::Ref<engine::AudioSource> first = shift.shiftingSound;
    // An update with the flag down goes in between, so that raising it again counts as a new shift
    // and not as the same one going on.
    Set().isShifting = false;
    shift.OnUpdate();
    Set().isShifting = true;
    shift.OnUpdate();
    ASSERT_TRUE(shift.shiftingSound);
    EXPECT_NE(shift.shiftingSound.Get(), first.Get()) << "the new shift takes the slot";
    EXPECT_TRUE(first) << "the earlier clunk plays out";

    // The set may no longer sound, and the part's own update sees it first.
    Set().isNearToCamera = false;
    shift.OnUpdate();
    EXPECT_TRUE(shift.shiftingSound) << "a playing shift sound finishes after the set stops";
    // A source at pitch p lasts length / p, so this wait covers pitches down to 0.69. A clip of
    // one second would get about 1.55 s.
    RunSeconds(shift.clip->Length() / 0.69f + 0.1f);
    shift.OnUpdate();
    // Zero seconds still runs one frame, because RunSeconds never runs fewer, so a source removed
    // by the update above has a frame in which to go.
    RunSeconds(0.0f);
    EXPECT_FALSE(first) << "the superseded source is gone once it ended";
    EXPECT_FALSE(shift.shiftingSound);
}

TEST_F(SoundPartsTest, TheWhistleFallsSilentInACrashAndReturnsAsItWas) {
    auto& turbo = *Set().GetSceneObject().FindInChildren<Module::Audio::TurboChargerSound>(true);
    Set().clipsValue = 0.6f;
    Set().gasPedalPressing = true;
    Set().gasPedalValue = 1.0f;
    turbo.OnUpdate();
    ASSERT_TRUE(turbo.turboLoop);
    // The first update creates the loop; the volume to compare with is read after a second one.
    turbo.OnUpdate();
    const float volume = turbo.turboLoop->Volume();
    EXPECT_GT(volume, 0.0f);
    EXPECT_FLOAT_EQ(turbo.turboLoop->Pitch(), Set().highOn.Pitch(0.6f) * turbo.pitchMultiplier);
    car->SetIsCrashing(true);
    // The loop stays in its slot during the crash and only its volume drops to zero, which is why
    // the same source can come back at the same volume.
    turbo.OnUpdate();
    EXPECT_FLOAT_EQ(turbo.turboLoop->Volume(), 0.0f);
    car->SetIsCrashing(false);
    turbo.OnUpdate();
    EXPECT_FLOAT_EQ(turbo.turboLoop->Volume(), volume);
}

TEST_F(SoundPartsTest, LiftingOffHighFiresTheLongBlowOffAndAGearChangeTheShortOne) {
    auto& turbo = *Set().GetSceneObject().FindInChildren<Module::Audio::TurboChargerSound>(true);
    struct Case {
        float ratio;
        bool shift;
        bool longShot;
    };
    // The long shot needs both a high ratio and a released pedal: 0.9 released gives the long one,
    // 0.5 released the short one, and 0.9 with the pedal held through a shift again the short one.
    for (const Case& row : {Case{0.9f, false, true}, Case{0.5f, false, false}, Case{0.9f, true, false}}) {
        // The wait and the update clear the previous case's shot, otherwise the check that nothing
        // has fired yet would see the old source.
        RunSeconds(1.0f);
        turbo.OnUpdate();
        Set().clipsValue = row.ratio;
        Set().isShifting = false;
        Set().gasPedalPressing = true;
        turbo.OnUpdate();
        EXPECT_FALSE(turbo.oneShot) << "armed, not fired";
        // Released, or held through a gear change.
        Set().gasPedalPressing = row.shift;
        Set().isShifting = row.shift;
        turbo.OnUpdate();
        ASSERT_TRUE(turbo.oneShot) << row.ratio << " " << row.shift;
        EXPECT_EQ(turbo.oneShot->Clip(), row.longShot ? turbo.longShotClip.Get() : turbo.shortShotClip.Get())
            << row.ratio << " " << row.shift;
    }
}

} // namespace
} // namespace sound_test
