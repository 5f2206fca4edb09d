#pragma once

#include "engine/core/StaticState.h"
#include "foundation/Callback.h"
#include "foundation/events/StaticEvent.h"
#include "foundation/input/CarControls.h"
#include "foundation/input/GamepadButtonMap.h"
#include "foundation/input/SteeringControl.h"

#include <string_view>

// Turns what the player does into the car controls the player car's input module reads each frame: throttle,
// brake, steering and handbrake, turbo clicks and camera switches from a gamepad, and the rev-start state. The
// on-screen buttons and wheel write the pressed flags and the steering value; tilt comes from the gyroscope or the
// accelerometer; a gamepad is read through the player's map. The keyboard ("Horizontal", "Vertical", space) drives
// the car as well, in every build.
//
// The player's car takes one sample a frame: the sample advances the smoothing of the buttons and keeps the flags;
// every other read leaves the state as it is. All state is static and lives for the run.
class InputManager {
public:
    static constexpr std::string_view AXIS_NAME_HORIZONTAL = "Horizontal";
    static constexpr std::string_view AXIS_NAME_VERTICAL = "Vertical";
    // Sensitivity times this is the buttons' steering rate per second, within the limits below.
    static constexpr float SteeringRateFactor = 0.1f;
    static constexpr float MinSteeringRate = 3.5f;
    static constexpr float MaxSteeringRate = 10.0f;

    // What a turbo click does; the player's car sets it.
    static inline StaticEvent<Callback<>> RunOnTurboClick;
    // Raised when the steering source, tilt, the automatic throttle or the automatic handbrake changes.
    static inline StaticEvent<Callback<>> OnDrivingOptionsChanged;

    // Written by the on-screen widgets: true on press, false on release; 1 and 2 are the left and right instance.
    static inline bool Gas1Pressed = false;
    static inline bool Gas2Pressed = false;
    static inline bool Brake1Pressed = false;
    static inline bool Brake2Pressed = false;
    static inline bool Handbrake1Pressed = false;
    static inline bool Handbrake2Pressed = false;

    // Neither Android nor iOS. This build counts as a device, so the device paths (tilt) run.
    static bool IsEditor();

    static SteeringControl Control() { return state._scheme; }
    // Switches tilt and the gyroscope with the source and takes the automatic throttle from the settings (never
    // for the gamepad).
    static void SetControl(SteeringControl value);
    static bool GetGamepadActive() { return state._scheme == SteeringControl::Gamepad; }

    // Refreshed from the settings by each sample that steers by buttons or tilt.
    static bool TiltActive() { return state.tiltActive; }
    static bool AutoHandbrake() { return state.autoHandbrake; }
    static void SetAutoHandbrake(bool value);
    static bool AutoThrottle() { return state.autoThrottle; }
    static void SetAutoThrottle(bool value);

    // The sensitivity of the steering source the settings choose.
    static float SteeringSensitivity();
    // Whether a gamepad is connected, asking the engine at most once per `sn` seconds of real time.
    static bool JosytickPlugged(float sn);

    static void OnTurboClick();
    // The on-screen turbo: the next sample reports the click as its turbo, so the car takes it with its controls.
    static void ClickTurbo() { state.turboClicked = state.isInteractable; }
    // The gamepad's camera key; the player's car calls it every frame.
    static void GamepadUpdate();

    // This frame's controls. The smoothing of the throttle, brake and steering moves by the frame's time step, so
    // the player's car samples once per frame.
    static CarControls Sample();
    // The rev-start state for the manual-rev control, from the last sample and the devices as they are.
    static bool RevStartPressed();

    static void SetGasPressed(bool value) { state._gasPressed = value; }
    static void SetAccelInput(float value) { state._accelInput = value; }
    static void SetBrakeInput(float value) { state._brakeInput = value; }
    static void SetSteeringLeft(bool value) { state._steeringLeft = value; }
    static void SetSteeringRight(bool value) { state._steeringRight = value; }
    // The on-screen wheel's steering, -1 (full left) to 1 (full right).
    static void SetSteeringInput(float value) { state._steeringInput = value; }
    static void SetInteractable(bool value) { state.isInteractable = value; }

    // For a new driver of the player's car.
    static void Init();
    // Resets the per-race values. A throttle button still held stays pressed; the brake and handbrake flags are
    // released until pressed again.
    static void Clear(bool interactable);

    // Back to the state at the start of a run; for tests, which boot a fresh engine per case.
    static void ResetState();
    static inline const bool stateResetRegistered = engine::StaticState::AddReset(&InputManager::ResetState);

private:
    // Releases of buttons or the throttle fade out below this.
    static constexpr float ReleaseCutoff = 0.02f;

    // On for tilt when the device has one, else off.
    static void SwitchGyroscope();
    static GamepadButtonMap Map();
    // The parts of a sample, each recomputing and keeping its flag or smoothed value.
    static bool BrakePressed();
    static bool GasPressed();
    static float AccelInput();
    static float BrakeInput();
    static bool HandbrakePressed();
    static float AccelRaw();
    static float SteeringRaw();
    static bool SteeringLeft();
    static bool SteeringRight();
    static float SteeringInput();
    static bool TurboPressed();
    static void DPadSteering();
    static float ButtonsSteering();
    static float TiltSteering();
    static void RefreshTilt();

    // Everything ResetState puts back.
    struct State {
        bool isInteractable = true;
        bool tiltActive = false;
        bool autoHandbrake = false;
        bool autoThrottle = false;
        float lastJoytickCheck = 3.0f;
        bool lastJoystickState = false;
        SteeringControl _scheme = SteeringControl::Buttons;
        bool _gasPressed = false;
        bool _brakePressed = false;
        bool handbrakePressed = false;
        bool _steeringLeft = false;
        bool _steeringRight = false;
        float _steeringInput = 0.0f;
        float _accelInput = 0.0f;
        float _brakeInput = 0.0f;
        bool gyroSupported = false;
        bool turboClicked = false;
    };
    static State state;
};
