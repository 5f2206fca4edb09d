/*
 * Raises race phases on a bound camera rig and checks which shot the director chooses and when it
 * leaves it. Markers tagged for the intro or the finish supply a shot's pose and field of view,
 * and have to exist before the phase that looks for them. Without an intro marker the follow shot
 * starts at once, and without a finish marker the car's first-person point is used. Phase() calls
 * the listeners immediately, so states are often checked with no frame in between; frames are run
 * where a delay is measured.
 */
#include "cars/modules/Arcade.h"
#include "data/PlayerDB.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "presentation/cameras/CameraAnimPosition.h"
#include "presentation/cameras/RigFixture.h"
#include "race/types/VS.h"

#include <gtest/gtest.h>

namespace presentation_test {
namespace {

using Module::Cameras::CameraAnimPosition;
using CamState = GameCamera::CamState;

class GameCameraPhaseTest : public RigFixture {
protected:
    // A marker tagged for the intro or the finish shot, at a pose of its own.
    static CameraAnimPosition& Marker(const char* tag, const engine::Vector3& position) {
        engine::SceneObject& object = engine::SceneObject::Create(tag);
        object.SetTag(tag);
        object.GetTransform().SetPosition(position);
        CameraAnimPosition& marker = object.AddComponent<CameraAnimPosition>();
        // The fixture sets the 18:9 aspect class, so these two values are the ones that count.
        // ChooseFOV has to come after them; the intro test then finds the lens at 38.
        marker.FOV_18_9 = 38.0f;
        marker.toFOV_18_9 = 30.0f;
        marker.ChooseFOV();
        return marker;
    }
};

TEST_F(GameCameraPhaseTest, ARepeatedPhaseActsOnceAndWithoutIntroMarkerTheFollowShotStartsAtOnce) {
    GameCamera& rig = BoundRig();
    ASSERT_TRUE(rig.listening);
    ASSERT_EQ(rig.car.Get(), &Car());
    EXPECT_EQ(rig.camState, CamState::None);
    Phase(Phase::LEVEL_LOADED);
    EXPECT_EQ(rig.camState, CamState::Game);

    // The marker appears only after the first LEVEL_LOADED, so a repeated phase that was acted on
    // would now show itself by switching to the intro.
    Marker(GameCamera::IntroTag, engine::Vector3(5.0f, 3.0f, -20.0f));
    Phase(Phase::LEVEL_LOADED);
    EXPECT_EQ(rig.camState, CamState::Game) << "the second LEVEL_LOADED played the intro";
    Phase(Phase::COUNT_DOWN);
    EXPECT_TRUE(rig.introComplete);
    EXPECT_EQ(rig.camState, CamState::Game);
}

TEST_F(GameCameraPhaseTest, TheIntroShotStartsAtItsMarkerWithItsFieldOfViewAndHandsOverAtTheCountDown) {
    const CameraAnimPosition& marker = Marker(GameCamera::IntroTag, engine::Vector3(5.0f, 3.0f, -20.0f));
    GameCamera& rig = BoundRig();
    Phase(Phase::LEVEL_LOADED);
    EXPECT_EQ(rig.camState, CamState::Intro);
    EXPECT_EQ(rig.introPosition.Get(), &marker);
    // No frame has run since the phase was raised, so the rig still stands exactly on the marker.
    EXPECT_EQ(rig.GetTransform().Position(), engine::Vector3(5.0f, 3.0f, -20.0f));
    EXPECT_FLOAT_EQ(Lens().FieldOfView(), 38.0f);
    Phase(Phase::COUNT_DOWN);
    EXPECT_EQ(rig.camState, CamState::Game);
}

TEST_F(GameCameraPhaseTest, TheStartLinePullInClosesFromTwoToFourSecondsAfterTheStartAndADriveStartHasNone) {
    for (const auto introMode : {Module::Cars::IntroMode::StartLine, Module::Cars::IntroMode::Drive}) {
        Restart();
        // Restart() loads the race type again through SetUp(), so the mode is written after it,
        // and before the rig is bound and sees a phase.
        type->introMode = introMode;
        BoundRig();
        Phase(Phase::LEVEL_LOADED);
        Phase(Phase::COUNT_DOWN);
        const bool startLine = introMode == Module::Cars::IntroMode::StartLine;
        EXPECT_FLOAT_EQ(Follow().introDistance, startLine ? 0.65f : 0.0f);
        Phase(Phase::START);
        RunSeconds(2.0f);
        EXPECT_FLOAT_EQ(Follow().introDistance, startLine ? 0.65f : 0.0f);
        // Three seconds after the start the pull-in is under way, so its value lies strictly
        // between 0.65 and zero. At 4.05 seconds it has ended.
        RunSeconds(1.0f);
        if (startLine) {
            EXPECT_GT(Follow().introDistance, 0.0f);
            EXPECT_LT(Follow().introDistance, 0.65f);
        }
        RunSeconds(1.05f);
        EXPECT_FLOAT_EQ(Follow().introDistance, 0.0f);
    }
}

TEST_F(GameCameraPhaseTest, AVersusRaceLostAutomaticallyKeepsTheFollowShotAtTheFinish) {
    Module::Core::VS& versus = *dynamic_cast<Module::Core::VS*>(Module::Core::GameTypeAssets::Load("GameType_VS"));
    // Replaces the championship type that SetUp() put into the mode, so the director finds the
    // versus race when the phases are raised.
    Run(versus);
    // With a marker present, a finish shot would have a place to go, so staying in the follow shot
    // can only come from the automatic loss.
    Marker(GameCamera::FinishTag, engine::Vector3(0.0f, 2.0f, 30.0f));
    GameCamera& rig = BoundRig();
    Phase(Phase::LEVEL_LOADED);
    Phase(Phase::START);
    versus.autoLose = true;
    Phase(Phase::FINISH);
    EXPECT_EQ(rig.camState, CamState::Game);
    EXPECT_FALSE(rig.finishPosition);
    // The flag sits on the loaded race type and not on the rig, so it is put back before the test
    // ends.
    versus.autoLose = false;
}

TEST_F(GameCameraPhaseTest, WithoutFinishMarkerTheFinishShotTakesTheCarsFirstPersonPointAndCalmsItsBody) {
    GameCamera& rig = BoundRig();
    Phase(Phase::LEVEL_LOADED);
    Phase(Phase::START);
    Phase(Phase::FINISH);
    EXPECT_EQ(rig.camState, CamState::Finish);
    ASSERT_TRUE(rig.finishPosition);
    // The finish position is a component on the car's own first-person point, so the shot moves
    // with the car.
    EXPECT_EQ(&rig.finishPosition->GetTransform(), Car().FpsCameraTarget.Get());
    EXPECT_FLOAT_EQ(Lens().FieldOfView(), rig.tpsFOV);
    EXPECT_FLOAT_EQ(Car().arcade->roughnessStrengh, 0.5f);
    EXPECT_FLOAT_EQ(Car().arcade->suspensionStrength, 0.5f);
}

TEST_F(GameCameraPhaseTest, TheFinishShotEndsInGameOverSixAndAHalfSecondsOfRealTimeLaterWhateverTheTimeScale) {
    // At a scale of 0.06 the 6.5 seconds of real time are only 0.39 seconds of game time, so a
    // delay counted in game time would still be far from its end at the second check.
    for (const float scale : {1.0f, 0.06f}) {
        Restart();
        Marker(GameCamera::FinishTag, engine::Vector3(0.0f, 2.0f, 30.0f));
        GameCamera& rig = BoundRig();
        Phase(Phase::LEVEL_LOADED);
        Phase(Phase::START);
        Phase(Phase::FINISH);
        engine::Time::SetTimeScale(scale);
        RunSeconds(6.4f);
        EXPECT_EQ(rig.camState, CamState::Finish) << scale;
        // This brings the time to 6.55 seconds, just past the end of the shot, after the check at
        // 6.4 just before it.
        RunSeconds(0.15f);
        EXPECT_EQ(rig.camState, CamState::GameOver) << scale;
        engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(GameCameraPhaseTest, PausingHoldsTheRigOnlyInTheStartPhaseAndResumingAlwaysReleasesIt) {
    GameCamera& rig = BoundRig();
    Phase(Phase::LEVEL_LOADED);
    // LEVEL_LOADED is not the start phase, so this pause must leave the rig running.
    Module::Core::GameManager::OnGamePaused.Invoke(true);
    EXPECT_FALSE(rig.Paused());
    Phase(Phase::START);
    Module::Core::GameManager::OnGamePaused.Invoke(true);
    EXPECT_TRUE(rig.Paused());
    Module::Core::GameManager::OnGamePaused.Invoke(false);
    EXPECT_FALSE(rig.Paused());
}

TEST_F(GameCameraPhaseTest, ADestroyedDirectorLeavesEveryEvent) {
    GameCamera& rig = BoundRig();
    Phase(Phase::LEVEL_LOADED);
    engine::Destroy(&rig.GetSceneObject());
    // The frame lets the destruction take effect before the instance is checked.
    engine::GameFrame::Run();
    EXPECT_EQ(GameCamera::Instance(), nullptr);
    // Nothing is expected of these calls except that they return: a handler still registered would
    // run on the destroyed rig. The car is alive, so its own events can still be raised.
    Phase(Phase::START);
    Car().OnCarCrash.Invoke();
    Car().OnCollided.Invoke();
    PlayerDB::OnCamAngleChanged.Invoke(2);
    Module::Core::GameManager::OnGamePaused.Invoke(true);
}

} // namespace
} // namespace presentation_test
