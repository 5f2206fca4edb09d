#include "InputLayerTest.h"

#include "engine/input/Input.h"

#include <string>
#include <vector>

namespace {

using input_layer_test::InputLayerTest;

constexpr float Step = 0.02f; // the fixture's frame time

// Reads the brake (then the throttle) once per frame, as the car's input module does, for `frames` frames.
float BrakeAfter(int frames) {
    float brake = 0.0f;
    for (int i = 0; i < frames; ++i) {
        engine::FrameLoop::RunFrames(1, Step);
        InputManager::AccelInput();
        brake = InputManager::BrakeInput();
    }
    return brake;
}

TEST_F(InputLayerTest, BrakeButtonsFullInHalfASecondAndReleaseInAFifth) {
    InputManager::Gas1Pressed = true;
    BrakeAfter(3);
    EXPECT_FLOAT_EQ(InputManager::AccelInput(), 1.0f);

    InputManager::Gas1Pressed = false;
    InputManager::Brake2Pressed = true;
    EXPECT_NEAR(BrakeAfter(1), 2.0f * Step, 1e-6f);
    EXPECT_FLOAT_EQ(InputManager::AccelInput(), 0.0f); // dropped by the first brake read
    EXPECT_LT(BrakeAfter(23), 1.0f);                   // 0.48 s
    EXPECT_NEAR(BrakeAfter(1), 1.0f, 1e-5f);           // 0.5 s
    EXPECT_FLOAT_EQ(BrakeAfter(2), 1.0f);

    InputManager::Brake2Pressed = false;
    EXPECT_GT(BrakeAfter(9), 0.0f); // 0.18 s
    EXPECT_FLOAT_EQ(BrakeAfter(1), 0.0f);
}

TEST_F(InputLayerTest, ReleasedThrottleFadesOutInASecond) {
    InputManager::Gas2Pressed = true;
    RunFrames(1);
    EXPECT_FLOAT_EQ(InputManager::AccelInput(), 1.0f);
    InputManager::Gas2Pressed = false;
    float accel = 1.0f;
    int frames = 0;
    while (accel > 0.0f && frames < 100) {
        RunFrames(1);
        accel = InputManager::AccelInput();
        ++frames;
    }
    EXPECT_EQ(frames, 50); // one second
}

struct RateCase {
    std::uint8_t sensitivity;
    float ratePerSecond;
};

TEST_F(InputLayerTest, ButtonSteeringRateFollowsSensitivityWithinLimits) {
    const std::vector<RateCase> cases = {{0, 3.5f}, {33, 3.5f}, {50, 5.3f}, {90, 9.54f}, {100, 10.0f}, {255, 10.0f}};
    for (const RateCase& c : cases) {
        SCOPED_TRACE("sensitivity " + std::to_string(c.sensitivity));
        settings.steeringSens = c.sensitivity;
        InputManager::Clear(true);
        InputManager::SetSteeringLeft(true);
        RunFrames(1);
        EXPECT_NEAR(InputManager::SteeringInput(), -c.ratePerSecond * Step, 1e-5f);
        InputManager::SetSteeringLeft(false);
        InputManager::SetSteeringRight(true);
        RunFrames(1);
        EXPECT_NEAR(InputManager::SteeringInput(), 0.0f, 1e-5f);
        EXPECT_NEAR(InputManager::SteeringInput(), c.ratePerSecond * Step, 1e-5f);
    }
}

TEST_F(InputLayerTest, SensitivityOfTheChosenSource) {
    settings.steeringControl = SteeringControl::Tilt;
    EXPECT_FLOAT_EQ(InputManager::SteeringSensitivity(), 65.0f);
    EXPECT_TRUE(InputManager::TiltActive());
    settings.steeringControl = SteeringControl::Wheel;
    EXPECT_FLOAT_EQ(InputManager::SteeringSensitivity(), 60.0f);
    EXPECT_FALSE(InputManager::TiltActive());
    settings.steeringControl = SteeringControl::Buttons;
    EXPECT_FLOAT_EQ(InputManager::SteeringSensitivity(), 53.0f);
}

TEST_F(InputLayerTest, TheWheelWritesTheSteeringAndTiltReadsTheGyroscope) {
    settings.steeringControl = SteeringControl::Wheel;
    InputManager::SetControl(SteeringControl::Wheel);
    InputManager::SetSteeringInput(-0.4f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(InputManager::SteeringInput(), -0.4f);

    settings.steeringControl = SteeringControl::Tilt;
    settings.tiltSens = 10;
    scripted->SetGyroSupported(true);
    scripted->SetTilt({0.5f, 0.0f, -0.8f});
    RunFrames(1);
    InputManager::SetControl(SteeringControl::Tilt);
    EXPECT_TRUE(engine::Input::Gyro().Enabled());
    RunFrames(1);
    EXPECT_NEAR(InputManager::SteeringInput(), 0.5f * 10.0f * Step * 3.0f, 1e-5f);
    scripted->SetTilt({-3.0f, 0.0f, 0.0f}); // beyond 1 g counts as 1
    settings.tiltSens = 255;
    RunFrames(1);
    EXPECT_FLOAT_EQ(InputManager::SteeringInput(), -1.0f);

    InputManager::SetControl(SteeringControl::Buttons);
    EXPECT_FALSE(engine::Input::Gyro().Enabled());
}

TEST_F(InputLayerTest, WithoutAGyroscopeTiltReadsTheAccelerometer) {
    settings.steeringControl = SteeringControl::Tilt;
    settings.tiltSens = 20;
    scripted->SetAcceleration({-0.25f, 0.0f, -0.9f});
    InputManager::SetControl(SteeringControl::Tilt);
    RunFrames(1);
    EXPECT_FALSE(engine::Input::Gyro().Enabled());
    EXPECT_NEAR(InputManager::SteeringInput(), -0.25f * 20.0f * Step * 3.0f, 1e-5f);
}

TEST_F(InputLayerTest, ClearKeepsAHeldThrottleButtonButNotTheBrake) {
    InputManager::Gas1Pressed = true;
    InputManager::Handbrake1Pressed = true;
    InputManager::SetSteeringRight(true);
    RunFrames(1);
    InputManager::SteeringInput();
    InputManager::Clear(true);
    EXPECT_TRUE(InputManager::GasPressed());
    EXPECT_FLOAT_EQ(InputManager::AccelInput(), 1.0f);
    EXPECT_FALSE(InputManager::HandbrakePressed());
    EXPECT_FALSE(InputManager::SteeringRight());

    InputManager::Gas1Pressed = false;
    InputManager::Brake1Pressed = true;
    InputManager::Clear(true);
    EXPECT_FALSE(InputManager::BrakePressed());
    InputManager::Brake1Pressed = true; // pressed again
    EXPECT_TRUE(InputManager::BrakePressed());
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
    InputManager::SetInteractable(false);
    RunFrames(1);
    InputManager::GamepadUpdate();
    InputManager::OnTurboClick();
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(InputManager::SteeringInput(), 0.0f);
    EXPECT_FLOAT_EQ(InputManager::AccelInput(), 0.0f);
    EXPECT_FLOAT_EQ(InputManager::BrakeInput(), 0.0f);
    EXPECT_FALSE(InputManager::GasPressed());
    EXPECT_FALSE(InputManager::BrakePressed());
    EXPECT_FALSE(InputManager::HandbrakePressed());
    EXPECT_FALSE(InputManager::RevStartPressed());
    EXPECT_FALSE(InputManager::SteeringLeft());
    EXPECT_FALSE(InputManager::SteeringRight());
    EXPECT_EQ(settings.cameraChanges, 0);
}

TEST_F(InputLayerTest, AutomaticThrottleUnlessBrakingAndNeverForTheGamepad) {
    settings.autoThrottle = true;
    InputManager::SetControl(SteeringControl::Buttons);
    EXPECT_TRUE(InputManager::AutoThrottle());
    RunFrames(1);
    EXPECT_TRUE(InputManager::GasPressed());
    EXPECT_FLOAT_EQ(InputManager::AccelInput(), 1.0f);
    InputManager::Brake1Pressed = true;
    EXPECT_FALSE(InputManager::GasPressed());
    EXPECT_FLOAT_EQ(InputManager::AccelRaw(), -1.0f);

    InputManager::SetControl(SteeringControl::Gamepad);
    EXPECT_FALSE(InputManager::AutoThrottle());
}

TEST_F(InputLayerTest, GamepadDrivesThroughThePlayersMap) {
    const int pad = UseGamepad();
    scripted->SetAxis(pad, "Right_Trigger", 0.6f);
    scripted->SetAxis(pad, "Left_Stick_Horizontal", -0.3f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(InputManager::AccelInput(), 0.6f);
    EXPECT_TRUE(InputManager::GasPressed());
    EXPECT_FLOAT_EQ(InputManager::SteeringInput(), -0.3f);
    EXPECT_TRUE(InputManager::SteeringLeft());
    EXPECT_FLOAT_EQ(InputManager::SteeringRaw(), -1.0f);
    EXPECT_FALSE(InputManager::HandbrakePressed());

    scripted->SetAxis(pad, "Left_Trigger", 0.8f);
    scripted->PressButton(pad, "A");
    RunFrames(1);
    EXPECT_FLOAT_EQ(InputManager::BrakeInput(), 0.8f);
    EXPECT_TRUE(InputManager::BrakePressed());
    EXPECT_FLOAT_EQ(InputManager::AccelInput(), 0.0f);
    EXPECT_FALSE(InputManager::GasPressed());
    EXPECT_TRUE(InputManager::HandbrakePressed());
}

TEST_F(InputLayerTest, ACentredStickLetsTheDpadSteerUnlessTheDpadHasAnAction) {
    const int pad = UseGamepad();
    scripted->SetAxis(pad, "Dpad_Horizontal", 1.0f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(InputManager::SteeringInput(), 1.0f);

    settings.map.turbo.Key = "Dpad_Horizontal";
    EXPECT_FLOAT_EQ(InputManager::SteeringInput(), 0.0f);

    settings.map.steering = {"Dpad_Horizontal", 0.0f};
    EXPECT_FLOAT_EQ(InputManager::SteeringInput(), 1.0f);
}

TEST_F(InputLayerTest, GamepadTurboAndCameraKeys) {
    const int pad = UseGamepad();
    int clicks = 0;
    InputManager::RunOnTurboClick.Add(this, [&] { ++clicks; });
    scripted->PressButton(pad, "Right_Bumper");
    scripted->PressButton(pad, "Y");
    for (int i = 0; i < 3; ++i) {
        RunFrames(1);
        InputManager::GamepadUpdate();
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(settings.cameraChanges, 1);

    settings.map.turbo = {"Left_Trigger", 1.0f}; // an axis goes down in every held frame
    scripted->SetAxis(pad, "Left_Trigger", 0.9f);
    for (int i = 0; i < 3; ++i) {
        RunFrames(1);
        InputManager::GamepadUpdate();
    }
    EXPECT_EQ(clicks, 4);

    InputManager::SetControl(SteeringControl::Buttons);
    RunFrames(1);
    InputManager::GamepadUpdate();
    EXPECT_EQ(clicks, 4);
}

TEST_F(InputLayerTest, KeyboardDrivesTheCarToo) {
    scripted->Press(engine::Key::UpArrow);
    scripted->Press(engine::Key::A);
    scripted->Press(engine::Key::Space);
    RunFrames(1);
    EXPECT_TRUE(InputManager::GasPressed());
    EXPECT_TRUE(InputManager::RevStartPressed());
    EXPECT_TRUE(InputManager::SteeringLeft());
    EXPECT_TRUE(InputManager::HandbrakePressed());
    EXPECT_LT(InputManager::SteeringInput(), 0.0f);

    scripted->Release(engine::Key::UpArrow);
    scripted->Press(engine::Key::S);
    RunFrames(1);
    EXPECT_TRUE(InputManager::BrakePressed());
    EXPECT_FALSE(InputManager::GasPressed());
    EXPECT_FALSE(InputManager::RevStartPressed());
}

TEST_F(InputLayerTest, JoystickPresenceIsAskedAtMostOncePerInterval) {
    RunFrames(1, 5.0f);                                // past the first check's time
    EXPECT_FALSE(InputManager::JosytickPlugged(0.5f)); // no pad ever: the engine lists none
    const int pad = scripted->ConnectGamepad("Pad");
    RunFrames(1, 0.25f);
    EXPECT_FALSE(InputManager::JosytickPlugged(0.5f)); // within 0.5 s: the last answer
    RunFrames(1, 0.25f);
    EXPECT_TRUE(InputManager::JosytickPlugged(0.5f));
    scripted->DisconnectGamepad(pad);
    RunFrames(1, 0.1f);
    EXPECT_TRUE(InputManager::JosytickPlugged(0.5f));
    RunFrames(1, 0.5f);
    EXPECT_FALSE(InputManager::JosytickPlugged(0.5f)); // the slot is empty now
}

} // namespace
