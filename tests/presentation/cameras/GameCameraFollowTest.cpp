/*
 * Puts the race camera director into its follow shot and checks how crashes, gas and reverse, a
 * boost, angle changes, collisions and the tutorial's end move the lens, the follow modifiers and
 * the shake. Most tests get their rig from Racing(), which raises the start phases in race order;
 * the tutorial test starts from the bound rig and raises its own phases. A test then calls the
 * rig's handlers directly or writes the car's state, runs frames so that updates and tweens
 * advance, and reads the result from the lens, the follow camera or the rig.
 */
#include "cars/modules/Inputs.h"
#include "data/PlayerDB.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "presentation/cameras/RigFixture.h"

#include <gtest/gtest.h>

namespace presentation_test {
namespace {

using CamState = GameCamera::CamState;

// The director in the follow shot of a started race.
class GameCameraFollowTest : public RigFixture {
protected:
    // The rig is bound before the first phase is raised, because an event raised before it listens
    // would be lost. No intro marker exists here, so LEVEL_LOADED already leads to the follow
    // shot.
    GameCamera& Racing() {
        GameCamera& rig = BoundRig();
        Phase(Phase::LEVEL_LOADED);
        Phase(Phase::COUNT_DOWN);
        Phase(Phase::START);
        return rig;
    }
    // Runs frames with the car's inputs held as given.
    void Hold(bool gas, bool reversing, float seconds) {
        // The inputs are written again before each frame, so a change made during a frame does not
        // last into the next one.
        for (int frame = 0; frame < engine::GameFrame::In(seconds); ++frame) {
            Car().inputs->gasPressed = gas;
            Car().inputs->isReversing = reversing;
            engine::GameFrame::Run();
        }
    }
};

TEST_F(GameCameraFollowTest, ACrashThrowsTheViewOnlyInTheFollowShotAtFullSpeedAndOnceWithinItsTime) {
    GameCamera& rig = Racing();
    engine::Time::SetTimeScale(0.5f);
    rig.OnCrash();
    EXPECT_FALSE(rig.crashed) << "slowed down";
    engine::Time::SetTimeScale(1.0f);
    rig.camState = CamState::Intro;
    rig.OnCrash();
    EXPECT_FALSE(rig.crashed) << "outside the follow shot";
    rig.camState = CamState::Game;

    // A value set by the test, so the lens check below has a known number to meet.
    rig.crashFOV = 70.0f;
    rig.OnCrash();
    ASSERT_TRUE(rig.crashed);
    EXPECT_FLOAT_EQ(Lens().FieldOfView(), rig.crashFOV);
    const engine::Vector3 thrown = rig.GetTransform().Position();
    // One second in, the first crash shot still holds the view, so an unchanged position shows
    // that the second crash was ignored.
    RunSeconds(1.0f);
    rig.OnCrash();
    EXPECT_EQ(rig.GetTransform().Position(), thrown) << "a second crash within the shot moved the view";
    // This is 1.75 seconds after the first crash. Had the second one restarted the shot, it would
    // be only 0.75 seconds old here and the flag would still be set.
    RunSeconds(0.75f);
    EXPECT_FALSE(rig.crashed);
    EXPECT_NEAR(Lens().FieldOfView(), rig.tpsFOV, 0.5f) << "the crash's field of view stayed";
}

TEST_F(GameCameraFollowTest, TheThirdPersonFieldOfViewStaysInItsBandThroughGasReverseAndRelease) {
    GameCamera& rig = Racing();
    Hold(true, false, 3.0f);
    // The two checks together say that the lens has come within half a degree of the far limit
    // from below and has not passed it. Reversing is checked the same way from above the close
    // limit.
    EXPECT_NEAR(Lens().FieldOfView(), rig.farFOV, 0.5f);
    EXPECT_LE(Lens().FieldOfView(), rig.farFOV);
    Hold(false, true, 4.0f);
    EXPECT_NEAR(Lens().FieldOfView(), rig.closeFOV, 0.5f);
    EXPECT_GE(Lens().FieldOfView(), rig.closeFOV);
    Hold(false, false, 6.0f);
    EXPECT_NEAR(Lens().FieldOfView(), rig.orgFOV, 0.2f);
}

TEST_F(GameCameraFollowTest, TheFirstPersonFieldOfViewWidensByElevenWhileABoostRunsAndNoFurther) {
    GameCamera& rig = Racing();
    rig.OnCamAngleChanged(static_cast<int>(CameraAngle::FPS));
    EXPECT_TRUE(rig.IsUpdateRunning());
    EXPECT_EQ(Follow().style, Module::Core::CameraFollowStyle::Drift);
    for (int frame = 0; frame < engine::GameFrame::In(2.0f); ++frame) {
        // False stands for a running boost in this test and true for one that has ended. The flag
        // is written before each frame so that it holds for the whole run.
        Car().IsTurboTimeout = false;
        engine::GameFrame::Run();
    }
    // Two seconds are enough to reach the full 11 degrees, and the equality shows that the
    // widening stops there.
    EXPECT_FLOAT_EQ(Lens().FieldOfView(), rig.tpsFOV + 11.0f);
    for (int frame = 0; frame < engine::GameFrame::In(4.0f); ++frame) {
        Car().IsTurboTimeout = true;
        engine::GameFrame::Run();
    }
    EXPECT_NEAR(Lens().FieldOfView(), rig.tpsFOV, 0.1f);
    EXPECT_GE(Lens().FieldOfView(), rig.tpsFOV);
}

TEST_F(GameCameraFollowTest, ASecondAngleChangeKillsTheTweensOfTheFirst) {
    GameCamera& rig = Racing();
    rig.OnCamAngleChanged(static_cast<int>(CameraAngle::TPS_FAR));
    RunSeconds(0.1f);
    EXPECT_GT(Follow().farDistance, 0.0f);
    rig.OnCamAngleChanged(static_cast<int>(CameraAngle::TPS));
    // Pause returns the number of tweens it matched under the id. Two belong to the second angle
    // change; a higher count would mean that tweens of the first were still alive.
    EXPECT_EQ(engine::Tweens::Pause(rig.camChangeId), 2) << "the far angle's tweens still run";
    // The count above left the tweens paused, and without this they would never bring the far
    // values back to zero.
    engine::Tweens::Play(rig.camChangeId);
    RunSeconds(0.35f);
    EXPECT_EQ(Follow().farDistance, 0.0f);
    EXPECT_EQ(Follow().farHeight, 0.0f);
    EXPECT_EQ(Follow().farUpOffset, 0.0f);
}

TEST_F(GameCameraFollowTest, TheCollisionShakeRestartsAtATimeScaleThatGrowsWithSpeed) {
    GameCamera& rig = Racing();
    rig.Punch();
    ASSERT_TRUE(rig.punchTween);
    EXPECT_FLOAT_EQ(rig.punchTween->TimeScale(), 1.0f);
    RunSeconds(0.2f);
    EXPECT_GT(rig.punchTween->Elapsed(), 0.0f);
    // The second hit comes 0.2 seconds into the first shake. It reuses the tween from its
    // beginning, and a speed factor of 0.5 gives it a time scale of 0.8.
    Car().SpeedFactor = 0.5f;
    rig.Punch();
    EXPECT_FLOAT_EQ(rig.punchTween->TimeScale(), 0.8f);
    EXPECT_EQ(rig.punchTween->Elapsed(), 0.0f);
    RunSeconds(1.0f);
    EXPECT_TRUE(rig.punchTween) << "the shake is kept for the next hit";
    EXPECT_NEAR(rig.punchPivot->LocalEulerAngles().SqrMagnitude(), 0.0f, 1e-6f);
}

TEST_F(GameCameraFollowTest, TheTutorialHandOverEasesInThenCallsTheControlsLessonAndReleasesTheRig) {
    GameCamera& rig = BoundRig();
    Phase(Phase::TUTORIAL_CINEMATIC_STARTED);
    EXPECT_FLOAT_EQ(Lens().FieldOfView(), rig.tutorialFOV);
    Phase(Phase::TUTORIAL_CINEMATIC_COMPLETE);
    EXPECT_EQ(rig.camState, CamState::Game);
    EXPECT_TRUE(rig.tutorialMode);
    EXPECT_FLOAT_EQ(Follow().heightModifier, 0.8f);
    EXPECT_FLOAT_EQ(Follow().targetUpModifier, 1.5f);
    EXPECT_FLOAT_EQ(Follow().introDistance, 0.8f);
    RunSeconds(2.05f);
    EXPECT_FLOAT_EQ(Follow().heightModifier, 1.0f);
    EXPECT_FLOAT_EQ(Lens().FieldOfView(), rig.orgFOV);
    // The run now stands at 8.15 seconds after the cinematic. The lesson's phase must come between
    // here and 8.35 seconds, while the pull-in still holds at 8.95 and has gone, with the tutorial
    // mode, at 10.3.
    RunSeconds(6.1f);
    EXPECT_NE(Module::Core::GameManager::Self()->phase, Phase::CONTROLS_TUTORIAL_START);
    RunSeconds(0.2f);
    EXPECT_EQ(Module::Core::GameManager::Self()->phase, Phase::CONTROLS_TUTORIAL_START);
    RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(Follow().introDistance, 0.8f);
    EXPECT_TRUE(rig.tutorialMode);
    RunSeconds(1.35f);
    EXPECT_FLOAT_EQ(Follow().introDistance, 0.0f);
    EXPECT_FLOAT_EQ(Follow().targetUpModifier, 0.0f);
    EXPECT_FALSE(rig.tutorialMode);
}

} // namespace
} // namespace presentation_test
