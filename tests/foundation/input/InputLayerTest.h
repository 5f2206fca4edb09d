/*
 * Fixture shared by the input tests: it puts a fake options service in place and resets
 * InputManager around each test. InputManager keeps its state statically, so without the reset
 * held buttons and ramps would leak into the next test. Tests change the public fields of the fake
 * at any time, and its getters return the current values.
 */
#pragma once

#include "engine/input/InputFixture.h"
#include "foundation/input/InputManager.h"
#include "foundation/input/JoystickInputs.h"
#include "foundation/services/InputSettings.h"
#include "support/ScopedService.h"

namespace input_layer_test {

// The player's options as a test sets them.
class FakeInputSettings : public InputSettings {
public:
    SteeringControl steeringControl = SteeringControl::Buttons;
    std::uint8_t steeringSens = 50;
    std::uint8_t tiltSens = 65;
    std::uint8_t wheelSens = 60;
    bool autoThrottle = false;
    GamepadButtonMap map = JoystickInputs::defaultMap;
    int cameraChanges = 0;

    SteeringControl GetSteeringControl() override { return steeringControl; }
    std::uint8_t SteeringSens() override { return steeringSens; }
    std::uint8_t TiltSens() override { return tiltSens; }
    std::uint8_t WheelSens() override { return wheelSens; }
    bool AutoThrottle() override { return autoThrottle; }
    GamepadButtonMap GetGamepadButtonMap() override { return map; }
    void ChangeCameraMode() override { ++cameraChanges; }
};

// Scripted devices, a fresh input layer and the fake options.
class InputLayerTest : public input_test::InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        InputManager::ResetState();
    }
    void TearDown() override {
        InputManager::ResetState();
        InputTest::TearDown();
    }

    // Steering by gamepad, with one pad plugged in.
    int UseGamepad() {
        settings.steeringControl = SteeringControl::Gamepad;
        // The option and the manager's active control are set separately, so both must agree.
        InputManager::SetControl(SteeringControl::Gamepad);
        return scripted->ConnectGamepad("Pad");
    }

    FakeInputSettings settings;
    // Declared after settings, so it is destroyed first, while the options still exist.
    testing_support::ScopedService<InputSettings> installed{settings};
};

} // namespace input_layer_test
