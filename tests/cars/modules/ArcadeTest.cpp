/*
 * Checks the arcade module, which tilts and shakes a car's pivots in answer to pedals, steering,
 * speed and sliding. A test takes a car that has stood on the test road, writes inputs and speed,
 * calls Update for one frame's length, and reads either the module's targets, such as suspensionX
 * and roughZ, or the resulting pivot angles. Targets from the rocking are scaled by the road: 0.3
 * for pitch, 0.7 for roll. Some results also depend on game time or on whether the frame number is
 * even, so those tests arrange both first.
 */
#include "cars/modules/Arcade.h"

#include "cars/modules/Inputs.h"
#include "cars/modules/SkidCalculus.h"
#include "cars/wheels/Wheels.h"
#include "engine/core/Transform.h"
#include "engine/math/MathAssertions.h"
#include "engine/math/MathFunctions.h"
#include "engine/time/Time.h"
#include "tools/drive/TestRoadTest.h"

using engine::Vector3;
using Module::Cars::Arcade;
using Module::Cars::CarController;

namespace {

class ArcadeTest : public cars_test::TestRoadTest {
protected:
    // A car on its wheels with the arcade module alone moving its pivots: the tests call its update themselves.
    CarController& Car() {
        CarController& car = Drive();
        // The car gets a second to settle on the road before the flag is cleared; afterwards its
        // own frames no longer do this for it.
        Run(1.0f);
        car.SetActiveFlag(false);
        return car;
    }

    // Writes both pedals, so a call with false twice is a full release and no earlier press
    // lingers.
    static void Press(CarController& car, bool gas, bool braking) {
        car.inputs->gasPressed = gas;
        car.inputs->fwdBraking = braking;
    }
};

TEST_F(ArcadeTest, ThePedalsPitchThePlayersBodyWithinItsLimits) {
    CarController& car = Car();
    Arcade& arcade = *car.arcade;
    car.SpeedFactor = 0.1f;
    Press(car, true, false);
    arcade.Update(FrameTime());
    // The first frame of a press aims at -1 (held to the -0.5 limit) and eases back toward -0.05.
    EXPECT_TRUE(arcade.gasWasPressed);
    // suspensionX is the limited value, while tempX keeps the unlimited one, which has already
    // eased up from -1.
    EXPECT_FLOAT_EQ(arcade.suspensionX, -0.5f);
    EXPECT_GT(arcade.tempX, -1.0f);
    for (int i = 0; i < engine::GameFrame::In(3.0f); ++i) {
        arcade.Update(FrameTime());
    }
    EXPECT_NEAR(arcade.tempX, -0.05f, 0.01f);
    // Braking forwards adds the strength each frame up to half of it.
    Press(car, false, true);
    // Five frames show that the pitch stops at 0.5 instead of growing with further frames.
    for (int i = 0; i < 5; ++i) {
        arcade.Update(FrameTime());
    }
    EXPECT_FLOAT_EQ(arcade.suspensionX, 0.5f);
    EXPECT_FALSE(arcade.gasWasPressed);
    Press(car, false, false);
    arcade.Update(FrameTime());
    // Exactly zero after a single frame: the release drops the pitch at once and does not ease it.
    EXPECT_EQ(arcade.suspensionX, 0.0f);
}

TEST_F(ArcadeTest, ShakeRockAndRollStayWithinTheirClamps) {
    CarController& car = Car();
    Arcade& arcade = *car.arcade;
    car.SpeedFactor = 1.0f;
    // Slide and skid far above what the other tests use, to press the targets against their
    // clamps.
    car.skidCalculus->SlideAmount = 50.0f;
    car.wheels->SkidTotal = 500.0f;
    Press(car, false, false);
    // The test road's asphalt has roughness 0.2: pitch targets scale by 0.3, roll targets by 0.7.
    for (int i = 0; i < 200; ++i) {
        // Steers 25 frames fully one way, then 25 slightly the other way, so the limits are
        // checked through changes of side as well.
        car.inputs->userSteeringInput = i % 50 < 25 ? 1.0f : -0.2f;
        arcade.Update(FrameTime());
        // The scaled limits are -0.45 to 0.51 for the pitch, 2.1 either way for the roll, -0.36 to
        // 0 for the drift pitch and 1.75 either way for the drift roll. The 1e-5 absorbs float
        // rounding.
        ASSERT_GE(arcade.roughX, -1.5f * 0.3f - 1e-5f);
        ASSERT_LE(arcade.roughX, 1.7f * 0.3f + 1e-5f);
        ASSERT_LE(std::abs(arcade.roughZ), 3.0f * 0.7f + 1e-5f);
        ASSERT_GE(arcade.driftX, -1.2f * 0.3f - 1e-5f);
        ASSERT_LE(arcade.driftX, 0.0f);
        ASSERT_LE(std::abs(arcade.driftZ), 2.5f * 0.7f + 1e-5f);
    }
    // Resting at zero would satisfy the limits too, so the pivot must have moved.
    EXPECT_TRUE(car.GetRoughnessPivot()->LocalEulerAngles() != Vector3::Zero());
}

TEST_F(ArcadeTest, HardSteeringRollsTheBodyAndTheHandbrakeHoldsTheRoll) {
    CarController& car = Car();
    Arcade& arcade = *car.arcade;
    car.SpeedFactor = 0.5f;
    Press(car, false, false);
    struct Case {
        bool handbrake;
        float expectedAfterRelease;
    };
    for (const Case& c : {Case{false, 0.0f}, Case{true, -1.5f * 0.7f}}) {
        car.inputs->HandbrakeActive = c.handbrake;
        car.inputs->userSteeringInput = -0.8f;
        arcade.Update(FrameTime());
        // lastBodyZ keeps the roll before the road's scaling, roughZ the scaled one: -1.5 x 0.7 =
        // -1.05.
        EXPECT_FLOAT_EQ(arcade.lastBodyZ, -1.5f);
        EXPECT_FLOAT_EQ(arcade.roughZ, -1.5f * 0.7f);
        // Let go: for 0.3 s the roll target is dropped, or held while the handbrake is on.
        car.inputs->userSteeringInput = 0.0f;
        // No frame runs between the two updates, so game time stands still and the release falls
        // inside the 0.3 s.
        arcade.Update(FrameTime());
        EXPECT_FLOAT_EQ(arcade.roughZ, c.expectedAfterRelease) << c.handbrake;
    }
}

TEST_F(ArcadeTest, SlowOrAirborneTheRockingSettlesBackToRest) {
    CarController& car = Car();
    Arcade& arcade = *car.arcade;
    car.SpeedFactor = 1.0f;
    car.skidCalculus->SlideAmount = 2.0f;
    car.wheels->SkidTotal = 100.0f;
    for (int i = 0; i < 50; ++i) {
        arcade.Update(FrameTime());
    }
    // Moves the pivot off its rest position as well, so the settling has both an angle and an
    // offset to undo.
    car.GetRoughnessPivot()->SetLocalPosition({0, 0.1f, 0});
    // Slide and skid stay as they were, so the low speed alone has to bring the pivot to rest.
    car.SpeedFactor = 0.1f;
    // Easing approaches rest without a fixed end, hence many updates and a small tolerance below.
    for (int i = 0; i < 400; ++i) {
        arcade.Update(FrameTime());
    }
    EXPECT_TRUE(Near(car.GetRoughnessPivot()->LocalEulerAngles(), Vector3::Zero(), 1e-3f));
    EXPECT_TRUE(Near(car.GetRoughnessPivot()->LocalPosition(), Vector3::Zero(), 1e-4f));
}

TEST_F(ArcadeTest, ARivalsSuspensionPivotNeverMovesWithItsPedals) {
    CarController& car = Car();
    car.SetIsPlayer(false);
    Arcade& arcade = *car.arcade;
    car.SpeedFactor = 0.8f;
    car.wheels->SkidTotal = 100.0f;
    Press(car, true, false);
    // The second on the road may have left a tilt, so the pivot starts from a known zero.
    car.SuspensionPivot->SetLocalEulerAngles({0, 0, 0});
    for (int i = 0; i < 50; ++i) {
        arcade.Update(FrameTime());
    }
    EXPECT_EQ(arcade.suspensionX, 0.0f);
    EXPECT_TRUE(Near(car.SuspensionPivot->LocalEulerAngles(), Vector3::Zero(), 1e-5f));
    // The rival's body pivot does move, which shows the module was at work and spared just the
    // suspension pivot.
    EXPECT_FALSE(Near(car.GetBodyPivot()->LocalEulerAngles(), Vector3::Zero(), 1e-5f));
}

TEST_F(ArcadeTest, EveryInitialisationStrengthensTheShakeAgain) {
    CarController& car = Car();
    Arcade& arcade = *car.arcade;
    const float first = arcade.roughnessStrengh;
    // Clears the flag so that Initialize does its set-up again on the same car.
    arcade.SetInited(false);
    arcade.Initialize(&car);
    // The factor applies to the strength already there, so it compounds: 1.0 would become 1.05.
    EXPECT_FLOAT_EQ(arcade.roughnessStrengh, first * 1.05f);
}

// An angle as the shortest turn from 0, so 359 reads -1.
float Signed(float degrees) {
    return engine::math::DeltaAngle(0.0f, degrees);
}

TEST_F(ArcadeTest, ThreeTenthsOfASecondAfterTheSteeringTheRollGrowsByAThirdUnlessTheHandbrakeHoldsIt) {
    CarController& car = Car();
    Arcade& arcade = *car.arcade;
    // On odd frames the roll keeps its last value instead of drawing a new one.
    if (engine::Time::FrameCount() % 2 == 0) {
        RunFrames(1);
    }
    car.SpeedFactor = 0.5f;
    Press(car, false, false);
    car.inputs->userSteeringInput = 0.0f;
    // The test road's asphalt scales roll targets by 0.7.
    constexpr float Road = 0.7f;
    struct Case {
        float sinceSteering;
        bool handbrake;
        float roll;
        float expected;
    };
    // After 0.3 s the roll grows by 1.3, as -2.0 to -2.6, but stops at 3.0, since 2.5 x 1.3 would
    // be 3.25; the handbrake keeps 1.0 as it is. Before 0.3 s the roll falls to 0, or with the
    // handbrake takes lastBodyZ, 1.5.
    const Case cases[] = {
        {0.31f, false, 1.0f, 1.3f * Road}, {0.31f, true, 1.0f, 1.0f * Road}, {1.0f, false, -2.0f, -2.6f * Road},
        {1.0f, false, 2.5f, 3.0f * Road},  {0.29f, false, 1.0f, 0.0f},       {0.29f, true, 1.0f, 1.5f * Road},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sinceSteering << " s, handbrake " << c.handbrake << ", roll " << c.roll);
        // Back-dates the steering instead of running frames, which would also change whether the
        // frame number is odd. The times 0.31 and 0.29 lie on either side of the limit.
        arcade.lastSteeringTime = engine::Time::GameTimeFloat() - c.sinceSteering;
        // Differs from the rolls in the table, so a held 1.5 can only have come from here.
        arcade.lastBodyZ = 1.5f;
        arcade.roughZ = c.roll;
        car.inputs->HandbrakeActive = c.handbrake;
        arcade.Update(FrameTime());
        EXPECT_NEAR(arcade.roughZ, c.expected, 1e-5f);
    }
}

TEST_F(ArcadeTest, TheRevShakePitchesTheBodyBackAndShakesOnlyThePlayersYaw) {
    struct Case {
        bool player;
        bool pressed;
        float pitchTarget;
    };
    for (const Case& c : {Case{true, true, -4.0f}, Case{true, false, 0.0f}, Case{false, true, -4.0f}}) {
        SCOPED_TRACE(testing::Message() << "player " << c.player << ", pressed " << c.pressed);
        CarController& car = Car();
        car.SetIsPlayer(c.player);
        car.inputs->conditionLoseSteering = 0.1f;
        Arcade& arcade = *car.arcade;
        // Three different angles, none zero, so an axis left alone can be told from one that was
        // reset.
        car.SuspensionPivot->SetLocalEulerAngles({10.0f, 5.0f, 2.0f});
        // The share of the way covered in one call. For a frame of 0.02 s it is 0.0246, which
        // takes the pitch from 10 toward -4 as far as 9.656.
        const float step = engine::math::Clamp01(1.23f * engine::Time::DeltaTime());

        arcade.ManualRevEffect(c.pressed);

        const Vector3 angles = car.SuspensionPivot->LocalEulerAngles();
        EXPECT_NEAR(Signed(angles.x), 10.0f + step * (c.pitchTarget - 10.0f), 1e-3f);
        if (!c.player) {
            EXPECT_NEAR(angles.y, 5.0f, 1e-3f);
            EXPECT_NEAR(angles.z, 2.0f, 1e-3f);
            continue;
        }
        // The player's lean follows the wear, and the yaw shakes toward a random turn of up to 12 degrees.
        EXPECT_NEAR(Signed(angles.z), 1.8f, 1e-3f);
        EXPECT_FLOAT_EQ(arcade.pivotZ, 1.8f);
        const float ease = 1.22f * engine::Time::DeltaTime();
        if (c.pressed) {
            // The eased yaw is 5 x (1 - ease) plus ease times the random turn, so it strays from
            // the first part by at most 12 x ease.
            EXPECT_LE(std::abs(Signed(angles.y) - 5.0f * (1.0f - ease)), 12.0f * ease + 1e-3f);
        } else {
            // Without a press the target is 0 rather than random, so the yaw is known exactly.
            EXPECT_NEAR(Signed(angles.y), 5.0f * (1.0f - ease), 1e-3f);
        }
    }
}

TEST_F(ArcadeTest, StopShakeSettlesThePivotInTwoStepsThenGivesTheCameraTargetBack) {
    CarController& car = Car();
    Arcade& arcade = *car.arcade;
    arcade.pivotZ = 1.0f;
    car.SuspensionPivot->SetLocalEulerAngles({-4.0f, 3.0f, 1.0f});
    engine::SceneObject& holder = engine::SceneObject::Create("shake camera");
    // Hangs the camera target on another parent, so that its return to the car can be seen.
    car.RallyCameraTarget->SetParent(&holder.GetTransform(), false);

    arcade.StopShake(false);

    // The module is off while the pivot settles, so its own update does not pull against the
    // settling.
    EXPECT_FALSE(arcade.Enabled());
    RunSeconds(0.16f); // 0.16 s: the first step, to -1.3 degrees, is done
    EXPECT_NEAR(Signed(car.SuspensionPivot->LocalEulerAngles().x), -1.3f, 0.15f);
    EXPECT_FALSE(arcade.Enabled());
    // The camera target comes back at the end of the second step, not after the first.
    EXPECT_EQ(car.RallyCameraTarget->Parent(), &holder.GetTransform());
    RunSeconds(0.34f); // 0.5 s
    const Vector3 angles = car.SuspensionPivot->LocalEulerAngles();
    EXPECT_NEAR(Signed(angles.x), 0.0f, 1e-3f);
    EXPECT_NEAR(Signed(angles.y), 0.0f, 1e-3f);
    EXPECT_NEAR(Signed(angles.z), 1.0f, 1e-3f);
    EXPECT_EQ(car.RallyCameraTarget->Parent(), &car.GetTransform());
    EXPECT_TRUE(arcade.Enabled());
}

TEST_F(ArcadeTest, StopShakeWithoutASuspensionPivotLeavesTheModuleRunning) {
    CarController& car = Car();
    car.SuspensionPivot = nullptr;
    car.arcade->StopShake(true);
    // With no pivot to settle, nothing would come later to switch the module on again, so it must
    // not have been switched off.
    EXPECT_TRUE(car.arcade->Enabled());
}

} // namespace
