/*
 * Checks how InputManager turns buttons, keys, tilt, wheel and gamepad into the CarControls that
 * Sample returns. Sample is the step that advances the ramps, so the expected values are a rate
 * times the frame time times the number of samples. The tests set static button flags or scripted
 * devices, run frames through SampleAfter and compare the result. Options come from the fixture's
 * fake settings, while SetControl selects the active source.
 */
#include "InputLayerTest.h"

#include "engine/input/Input.h"

#include <string>
#include <vector>

namespace {

using input_layer_test::InputLayerTest;

float Step() {
    return engine::GameFrame::Seconds();
}
int FramesIn(float seconds) {
    return engine::GameFrame::In(seconds);
}

// Samples once per frame, as the player's car does, for `frames` frames; the last frame's controls.
CarControls SampleAfter(int frames) {
    CarControls controls;
    for (int i = 0; i < frames; ++i) {
        engine::GameFrame::Run();
        // One Sample per frame, since the ramps move on with each call.
        controls = InputManager::Sample();
    }
    return controls;
}

TEST_F(InputLayerTest, BrakeButtonsFullInHalfASecondAndReleaseInAFifth) {
    InputManager::Gas1Pressed = true;
    EXPECT_FLOAT_EQ(SampleAfter(3).throttle, 1.0f);

    InputManager::Gas1Pressed = false;
    InputManager::Brake2Pressed = true;
    const CarControls first = SampleAfter(1);
    // The brake rises by 2 per second, which makes it full after 0.5 s.
    EXPECT_NEAR(first.brake, 2.0f * Step(), 1e-6f);
    EXPECT_TRUE(first.brakePressed);
    EXPECT_FLOAT_EQ(SampleAfter(1).throttle, 0.0f);         // dropped by the first braking sample
    // Two braking samples came before, so this brings the total to one less than the frames in 0.5
    // s.
    EXPECT_LT(SampleAfter(FramesIn(0.5f) - 3).brake, 1.0f); // a frame short of 0.5 s
    EXPECT_NEAR(SampleAfter(1).brake, 1.0f, 1e-5f);         // 0.5 s
    EXPECT_FLOAT_EQ(SampleAfter(2).brake, 1.0f);

    InputManager::Brake2Pressed = false;
    // The release runs at 5 per second, from 1 to 0 in 0.2 s.
    EXPECT_GT(SampleAfter(FramesIn(0.2f) - 1).brake, 0.0f); // a frame short of 0.2 s
    EXPECT_FLOAT_EQ(SampleAfter(1).brake, 0.0f);
}

TEST_F(InputLayerTest, ReleasedThrottleFadesOutInASecond) {
    InputManager::Gas2Pressed = true;
    EXPECT_FLOAT_EQ(SampleAfter(1).throttle, 1.0f);
    InputManager::Gas2Pressed = false;
    float accel = 1.0f;
    int frames = 0;
    // The limit of 2 s ends the loop even if the throttle never reaches zero.
    while (accel > 0.0f && frames < FramesIn(2.0f)) {
        accel = SampleAfter(1).throttle;
        ++frames;
    }
    EXPECT_NEAR(static_cast<float>(frames) * Step(), 1.0f, Step()); // a second, to the frame
}

// Only Sample may move the ramps. Other readers can be called any number of times in a frame, and
// the next Sample still advances by a single step.
TEST_F(InputLayerTest, ReadingBetweenSamplesChangesNothing) {
    InputManager::Gas1Pressed = true;
    InputManager::SetSteeringRight(true);
    SampleAfter(2);
    InputManager::Gas1Pressed = false;
    InputManager::SetSteeringRight(false);
    RunFrames(1);
    for (int i = 0; i < 5; ++i) {
        InputManager::RevStartPressed();
        InputManager::SteeringSensitivity();
        InputManager::GamepadUpdate();
    }
    const CarControls once = InputManager::Sample();
    EXPECT_NEAR(once.throttle, 1.0f - Step(), 1e-6f);
    // Two samples to the right built up 2 x 5.3 x Step, and the single sample after the release
    // takes one step back at the same rate.
    EXPECT_NEAR(once.steer, 2.0f * 5.3f * Step() - 5.3f * Step(), 1e-5f);
}

struct RateCase {
    std::uint8_t sensitivity;
    float ratePerSecond;
};

TEST_F(InputLayerTest, ButtonSteeringRateFollowsSensitivityWithinLimits) {
    // The expected rates fit sensitivity x 0.106 held between 3.5 and 10: 50 gives 5.3, 90 gives
    // 9.54, 33 gives 3.498 and is raised to 3.5, and 100 gives 10.6 and is cut to 10.
    const std::vector<RateCase> cases = {{0, 3.5f}, {33, 3.5f}, {50, 5.3f}, {90, 9.54f}, {100, 10.0f}, {255, 10.0f}};
    for (const RateCase& c : cases) {
        SCOPED_TRACE("sensitivity " + std::to_string(c.sensitivity));
        settings.steeringSens = c.sensitivity;
        // The previous case ends with the right button held and the steering off centre; both must
        // go before the next case.
        InputManager::Clear(true);
        InputManager::SetSteeringLeft(true);
        const CarControls left = SampleAfter(1);
        EXPECT_NEAR(left.steer, -c.ratePerSecond * Step(), 1e-5f);
        EXPECT_FLOAT_EQ(left.steerRaw, -1.0f);
        InputManager::SetSteeringLeft(false);
        InputManager::SetSteeringRight(true);
        // Opposite steering neither snaps nor jumps: one step brings -rate x Step back to 0, and
        // the next one reaches +rate x Step.
        EXPECT_NEAR(SampleAfter(1).steer, 0.0f, 1e-5f);
        EXPECT_NEAR(SampleAfter(1).steer, c.ratePerSecond * Step(), 1e-5f);
    }
}

TEST_F(InputLayerTest, SensitivityOfTheChosenSourceAndTheTiltFlagOfTheSample) {
    settings.steeringControl = SteeringControl::Tilt;
    // The source is looked up in the options at the time of the call; SetControl is not used in
    // this test.
    EXPECT_FLOAT_EQ(InputManager::SteeringSensitivity(), 65.0f);
    EXPECT_FALSE(InputManager::TiltActive()); // a read changes nothing
    // TiltActive reports the source used by the latest sample, so it changes here and not when the
    // option was set.
    EXPECT_TRUE(SampleAfter(1).tilt);
    EXPECT_TRUE(InputManager::TiltActive());
    settings.steeringControl = SteeringControl::Wheel;
    EXPECT_FLOAT_EQ(InputManager::SteeringSensitivity(), 60.0f);
    settings.steeringControl = SteeringControl::Buttons;
    // Tilt and wheel return their option unchanged, but buttons return ten times the steering
    // rate: option 50 gives 5.3 per second, hence 53.
    EXPECT_FLOAT_EQ(InputManager::SteeringSensitivity(), 53.0f);
    EXPECT_FALSE(SampleAfter(1).tilt);
}

TEST_F(InputLayerTest, TheWheelWritesTheSteeringAndTiltReadsTheGyroscope) {
    settings.steeringControl = SteeringControl::Wheel;
    InputManager::SetControl(SteeringControl::Wheel);
    InputManager::SetSteeringInput(-0.4f);
    // The wheel's value is taken over directly in one sample, with no ramp.
    EXPECT_FLOAT_EQ(SampleAfter(1).steer, -0.4f);

    settings.steeringControl = SteeringControl::Tilt;
    settings.tiltSens = 10;
    scripted->SetGyroSupported(true);
    scripted->SetTilt({0.5f, 0.0f, -0.8f});
    RunFrames(1);
    InputManager::SetControl(SteeringControl::Tilt);
    // SetControl itself switches the gyroscope on, as no frame runs between the call and this
    // check.
    EXPECT_TRUE(engine::Input::Gyro().Enabled());
    // Sideways tilt x option x frame time x 3, which is 15 x Step here.
    EXPECT_NEAR(SampleAfter(1).steer, 0.5f * 10.0f * Step() * 3.0f, 1e-5f);
    scripted->SetTilt({-3.0f, 0.0f, 0.0f}); // beyond 1 g counts as 1
    settings.tiltSens = 255;
    // Even limited to 1, the tilt gives -765 x Step, so the steering itself is also held at -1.
    EXPECT_FLOAT_EQ(SampleAfter(1).steer, -1.0f);

    // The option still says tilt; the change of active control alone turns the gyroscope off.
    InputManager::SetControl(SteeringControl::Buttons);
    EXPECT_FALSE(engine::Input::Gyro().Enabled());
}

TEST_F(InputLayerTest, WithoutAGyroscopeTiltReadsTheAccelerometer) {
    settings.steeringControl = SteeringControl::Tilt;
    settings.tiltSens = 20;
    scripted->SetAcceleration({-0.25f, 0.0f, -0.9f});
    InputManager::SetControl(SteeringControl::Tilt);
    const CarControls controls = SampleAfter(1);
    EXPECT_FALSE(engine::Input::Gyro().Enabled());
    // The same formula as for the gyroscope: -0.25 x 20 x 3 gives -15 x Step.
    EXPECT_NEAR(controls.steer, -0.25f * 20.0f * Step() * 3.0f, 1e-5f);
}

TEST_F(InputLayerTest, ClearKeepsAHeldThrottleButtonButNotTheBrake) {
    InputManager::Gas1Pressed = true;
    InputManager::Handbrake1Pressed = true;
    InputManager::SetSteeringRight(true);
    SampleAfter(1);
    InputManager::Clear(true);
    // Sampled without a new frame: the held throttle button counts again at once, while handbrake
    // and steering stay released until they are pressed anew.
    CarControls controls = InputManager::Sample();
    EXPECT_TRUE(controls.gasPressed);
    EXPECT_FLOAT_EQ(controls.throttle, 1.0f);
    EXPECT_FALSE(controls.handbrake);
    EXPECT_FLOAT_EQ(controls.steerRaw, 0.0f);

    InputManager::Gas1Pressed = false;
    InputManager::Brake1Pressed = true;
    InputManager::Clear(true);
    // The flag was never released by the test, so Clear itself must have dropped it.
    EXPECT_FALSE(InputManager::Sample().brakePressed);
    InputManager::Brake1Pressed = true; // pressed again
    EXPECT_TRUE(InputManager::Sample().brakePressed);
}

TEST_F(InputLayerTest, NotInteractableEveryReadIsNeutral) {
    const int pad = UseGamepad();
    scripted->SetAxis(pad, "Left_Stick_Horizontal", 0.7f);
    scripted->SetAxis(pad, "Right_Trigger", 1.0f);
    scripted->SetAxis(pad, "Left_Trigger", 1.0f);
    scripted->PressButton(pad, "A");
    scripted->PressButton(pad, "Right_Bumper");
    int clicks = 0;
    InputManager::RunOnTurboClick.Add(this, [&] { ++clicks; });
    // The triggers, stick and buttons are already active, so a neutral reading can come only from
    // this switch.
    InputManager::SetInteractable(false);
    RunFrames(1);
    InputManager::GamepadUpdate();
    // Raising the turbo click by hand is blocked as well, not just the device reads.
    InputManager::OnTurboClick();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(InputManager::Sample(), CarControls{});
    EXPECT_FALSE(InputManager::RevStartPressed());
    EXPECT_EQ(settings.cameraChanges, 0);
}

TEST_F(InputLayerTest, AutomaticThrottleUnlessBrakingAndNeverForTheGamepad) {
    settings.autoThrottle = true;
    InputManager::SetControl(SteeringControl::Buttons);
    EXPECT_TRUE(InputManager::AutoThrottle());
    CarControls controls = SampleAfter(1);
    EXPECT_TRUE(controls.gasPressed);
    EXPECT_FLOAT_EQ(controls.throttle, 1.0f);
    // Braking takes precedence over the automatic throttle: the gas flag goes off and the raw
    // value turns to -1.
    InputManager::Brake1Pressed = true;
    controls = InputManager::Sample();
    EXPECT_FALSE(controls.gasPressed);
    EXPECT_FLOAT_EQ(controls.throttleRaw, -1.0f);

    InputManager::SetControl(SteeringControl::Gamepad);
    // The automatic throttle option is still on; the gamepad control overrides it.
    EXPECT_FALSE(InputManager::AutoThrottle());
}

TEST_F(InputLayerTest, GamepadDrivesThroughThePlayersMap) {
    const int pad = UseGamepad();
    scripted->SetAxis(pad, "Right_Trigger", 0.6f);
    scripted->SetAxis(pad, "Left_Stick_Horizontal", -0.3f);
    CarControls controls = SampleAfter(1);
    // Triggers pass through as analog values in a single sample, without the ramp used for
    // buttons.
    EXPECT_FLOAT_EQ(controls.throttle, 0.6f);
    EXPECT_TRUE(controls.gasPressed);
    EXPECT_FLOAT_EQ(controls.steer, -0.3f);
    // The raw value carries just the direction, so a stick at -0.3 gives -1.
    EXPECT_FLOAT_EQ(controls.steerRaw, -1.0f);
    EXPECT_FALSE(controls.handbrake);

    scripted->SetAxis(pad, "Left_Trigger", 0.8f);
    scripted->PressButton(pad, "A");
    controls = SampleAfter(1);
    EXPECT_FLOAT_EQ(controls.brake, 0.8f);
    EXPECT_TRUE(controls.brakePressed);
    // The gas trigger is still held at 0.6; the brake forces the throttle to zero.
    EXPECT_FLOAT_EQ(controls.throttle, 0.0f);
    EXPECT_FALSE(controls.gasPressed);
    EXPECT_TRUE(controls.handbrake);
}

// The D-pad is a fallback for a centred stick. Once another action uses the D-pad, the fallback
// must stop, or that action would also steer the car.
TEST_F(InputLayerTest, ACentredStickLetsTheDpadSteerUnlessTheDpadHasAnAction) {
    const int pad = UseGamepad();
    scripted->SetAxis(pad, "Dpad_Horizontal", 1.0f);
    EXPECT_FLOAT_EQ(SampleAfter(1).steer, 1.0f);

    settings.map.turbo.Key = "Dpad_Horizontal";
    EXPECT_FLOAT_EQ(InputManager::Sample().steer, 0.0f);

    // Turbo is still on the D-pad, but steering mapped to it explicitly wins. The direction 0 does
    // no harm, although an axis entry with 0 reads as nothing through JoystickInputs::GetAxis, so
    // steering reads the whole axis.
    settings.map.steering = {"Dpad_Horizontal", 0.0f};
    EXPECT_FLOAT_EQ(InputManager::Sample().steer, 1.0f);
}

TEST_F(InputLayerTest, GamepadTurboAndCameraKeys) {
    const int pad = UseGamepad();
    int turbos = 0;
    scripted->PressButton(pad, "Right_Bumper");
    scripted->PressButton(pad, "Y");
    for (int i = 0; i < 3; ++i) {
        turbos += SampleAfter(1).turbo ? 1 : 0;
        InputManager::GamepadUpdate();
    }
    // Both buttons stay held for three frames and each counts once.
    EXPECT_EQ(turbos, 1);
    EXPECT_EQ(settings.cameraChanges, 1);

    settings.map.turbo = {"Left_Trigger", 1.0f}; // an axis goes down in every held frame
    scripted->SetAxis(pad, "Left_Trigger", 0.9f);
    for (int i = 0; i < 3; ++i) {
        turbos += SampleAfter(1).turbo ? 1 : 0;
    }
    // One turbo from the bumper plus one for each of the three frames with the trigger held.
    EXPECT_EQ(turbos, 4);

    InputManager::SetControl(SteeringControl::Buttons);
    // The trigger is still held, but the map counts only while the gamepad is the active control.
    EXPECT_FALSE(SampleAfter(1).turbo);
}

// The keys work with the default button control: Up for gas, A for left, Space for the handbrake
// and S for the brake. RevStartPressed follows the gas key.
TEST_F(InputLayerTest, KeyboardDrivesTheCarToo) {
    scripted->Press(engine::Key::UpArrow);
    scripted->Press(engine::Key::A);
    scripted->Press(engine::Key::Space);
    CarControls controls = SampleAfter(1);
    EXPECT_TRUE(controls.gasPressed);
    EXPECT_TRUE(InputManager::RevStartPressed());
    EXPECT_FLOAT_EQ(controls.steerRaw, -1.0f);
    EXPECT_TRUE(controls.handbrake);
    EXPECT_LT(controls.steer, 0.0f);

    scripted->Release(engine::Key::UpArrow);
    scripted->Press(engine::Key::S);
    controls = SampleAfter(1);
    EXPECT_TRUE(controls.brakePressed);
    EXPECT_FALSE(controls.gasPressed);
    EXPECT_FALSE(InputManager::RevStartPressed());
}

TEST_F(InputLayerTest, JoystickPresenceIsAskedAtMostOncePerInterval) {
    RunFrames(FramesIn(5.0f));                         // past the first check's time
    EXPECT_FALSE(InputManager::JosytickPlugged(0.5f)); // no pad ever: the engine lists none
    const int pad = scripted->ConnectGamepad("Pad");
    RunFrames(FramesIn(0.25f));
    EXPECT_FALSE(InputManager::JosytickPlugged(0.5f)); // within 0.5 s: the last answer
    RunFrames(FramesIn(0.25f));
    // 0.5 s after the last real check the pads are asked again, and the new one is found.
    EXPECT_TRUE(InputManager::JosytickPlugged(0.5f));
    scripted->DisconnectGamepad(pad);
    RunFrames(FramesIn(0.1f));
    // Only 0.1 s later the old answer still holds, although the pad is gone.
    EXPECT_TRUE(InputManager::JosytickPlugged(0.5f));
    RunFrames(FramesIn(0.5f));
    EXPECT_FALSE(InputManager::JosytickPlugged(0.5f)); // the slot is empty now
}

} // namespace
