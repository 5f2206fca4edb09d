/*
 * Combines on-screen buttons, keyboard, gamepad and tilt into one set of car controls per frame,
 * and keeps the driving options that shape them. Sample is the per-frame path: it calls the
 * readers in a fixed order, and they hand results to each other through the static state. Button
 * throttle, brake and steering move from their last stored values by the frame's time, so an
 * additional call in the same frame advances them again. While isInteractable is false, the
 * pedals, steering, handbrake and turbo read neutral.
 */
#include "foundation/input/InputManager.h"

#include "engine/device/Application.h"
#include "engine/input/Input.h"
#include "engine/math/MathFunctions.h"
#include "engine/time/Time.h"
#include "foundation/input/JoystickInputs.h"
#include "foundation/services/InputSettings.h"

namespace math = engine::math;

namespace {

InputSettings& Settings() {
    return InputSettings::Current();
}

// Towards 0 by `step`; a remainder below `cutoff` is dropped.
float Release(float value, float step, float cutoff) {
    const float released = math::MoveTowards(value, 0.0f, step);
    // With value 0.05, step 0.02 and cutoff 0.1, for instance, 0.03 would be left and becomes 0,
    // which ends the fade at once.
    return math::Abs(released) < cutoff ? 0.0f : released;
}

} // namespace

InputManager::State InputManager::state;

bool InputManager::IsEditor() {
    // True on any platform that isn't mobile, so a desktop build counts as well; SteeringInput
    // then steers by buttons even when tilt is active.
    return !engine::Application::IsMobilePlatform();
}

void InputManager::SetControl(SteeringControl value) {
    state._scheme = value;
    // Has to be set before SwitchGyroscope, which reads it to decide whether the sensor goes on or
    // off.
    state.tiltActive = value == SteeringControl::Tilt;
    SwitchGyroscope();
    // The gamepad turns auto throttle off whatever the saved setting says; the other schemes
    // follow the setting.
    state.autoThrottle = value != SteeringControl::Gamepad && Settings().AutoThrottle();
    OnDrivingOptionsChanged.Invoke();
}

void InputManager::SetAutoHandbrake(bool value) {
    state.autoHandbrake = value;
    OnDrivingOptionsChanged.Invoke();
}

// Changes the running state without writing the settings here, and the next SetControl replaces
// the value.
void InputManager::SetAutoThrottle(bool value) {
    state.autoThrottle = value;
    OnDrivingOptionsChanged.Invoke();
}

// Support is asked for only when tilt is active; TiltSteering uses the stored answer to choose
// between the gyroscope's gravity and the accelerometer.
void InputManager::SwitchGyroscope() {
    if (state.tiltActive) {
        state.gyroSupported = engine::Input::Gyro().Supported();
        if (state.gyroSupported) {
            engine::Input::Gyro().SetEnabled(true);
        }
    } else {
        engine::Input::Gyro().SetEnabled(false);
    }
}

float InputManager::SteeringSensitivity() {
    const SteeringControl control = Settings().GetSteeringControl();
    if (control == SteeringControl::Tilt) {
        return Settings().TiltSens();
    }
    if (control == SteeringControl::Wheel) {
        return Settings().WheelSens();
    }
    // A setting of 50, for instance, gives 53.
    return static_cast<float>(Settings().SteeringSens()) * 1.06f;
}

bool InputManager::JosytickPlugged(float sn) {
    const auto now = static_cast<float>(engine::Time::RealtimeSinceStartup());
    // Limits how often the device names are fetched. With sn = 2 and the last check at 10 s, a
    // call at 11.5 s returns the stored state and one at 12 s asks again.
    if (now - state.lastJoytickCheck < sn) {
        return state.lastJoystickState;
    }
    state.lastJoytickCheck = now;
    const std::vector<std::string> names = engine::Input::GetJoystickNames();
    if (names.empty()) {
        return false;
    }
    // Only the first slot counts, and an empty name there means nothing is plugged in.
    state.lastJoystickState = !names.front().empty();
    return state.lastJoystickState;
}

void InputManager::OnTurboClick() {
    if (state.isInteractable && RunOnTurboClick) {
        RunOnTurboClick();
    }
}

// The keyboard's C switches the camera as well.
void InputManager::GamepadUpdate() {
    if (!state.isInteractable) {
        return;
    }
    if (engine::Input::GetKeyDown(engine::Key::C) ||
        (GetGamepadActive() && JoystickInputs::GetButtonDown(Map().switchCamera.Key))) {
        Settings().ChangeCameraMode();
    }
}

CarControls InputManager::Sample() {
    // Each part keeps what the next reads: the brake flag before the throttle, the throttle before the brake's
    // smoothing drops it, the steering flags before the raw steering.
    CarControls controls;
    controls.brakePressed = BrakePressed();
    controls.throttleRaw = AccelRaw();
    controls.gasPressed = GasPressed();
    controls.throttle = AccelInput();
    controls.brake = BrakeInput();
    controls.steer = SteeringInput();
    controls.steerRaw = SteeringRaw();
    controls.handbrake = HandbrakePressed();
    controls.turbo = TurboPressed();
    controls.tilt = state.tiltActive;
    return controls;
}

// The on-screen button's click, the keyboard's Left Shift or the pad's turbo.
bool InputManager::TurboPressed() {
    // Taken and cleared before the interactable check, so a click made while input is blocked is
    // dropped instead of firing once control returns.
    const bool clicked = state.turboClicked;
    state.turboClicked = false;
    if (!state.isInteractable) {
        return false;
    }
    return clicked || engine::Input::GetKeyDown(engine::Key::LeftShift) ||
           (GetGamepadActive() && JoystickInputs::GetButtonDown(Map().turbo.Key));
}

bool InputManager::BrakePressed() {
    if (!state.isInteractable) {
        return false;
    }
    if (GetGamepadActive()) {
        // This doesn't recurse: with a gamepad, BrakeInput reads the axis and calls BrakePressed
        // only in its other branch.
        state._brakePressed = BrakeInput() > 0.0f;
        return state._brakePressed;
    }
    state._brakePressed = Brake1Pressed || Brake2Pressed;
    // The keyboard counts towards the result but not the stored flag, which holds the on-screen
    // buttons alone.
    return state._brakePressed || engine::Input::GetAxisRaw(AXIS_NAME_VERTICAL) == -1.0f;
}

bool InputManager::GasPressed() {
    // The brake wins over the gas, auto throttle included.
    if (!state.isInteractable || BrakePressed()) {
        return false;
    }
    if (state.autoThrottle) {
        return true;
    }
    if (GetGamepadActive()) {
        state._gasPressed = AccelInput() > 0.0f;
        return state._gasPressed;
    }
    state._gasPressed = Gas1Pressed || Gas2Pressed;
    return state._gasPressed || engine::Input::GetAxisRaw(AXIS_NAME_VERTICAL) == 1.0f;
}

// Reads the controls without writing the pressed flags or pedal values, so a call between samples
// leaves the smoothing as it was. The brake is tested first and overrides the gas.
bool InputManager::RevStartPressed() {
    if (!state.isInteractable) {
        return false;
    }
    if (GetGamepadActive()) {
        // Map returns a copy, so it is fetched once for both axis reads.
        const GamepadButtonMap map = Map();
        if (JoystickInputs::GetAxis(map.brake) > 0.0f) {
            return false;
        }
        return state.autoThrottle || JoystickInputs::GetAxis(map.gas) > 0.0f;
    }
    const float vertical = engine::Input::GetAxisRaw(AXIS_NAME_VERTICAL);
    if (Brake1Pressed || Brake2Pressed || vertical == -1.0f) {
        return false;
    }
    // The throttle buttons as the last sample found them.
    return state._gasPressed || vertical == 1.0f;
}

float InputManager::AccelInput() {
    if (!state.isInteractable) {
        return 0.0f;
    }
    // Returns before _accelInput is touched and without looking at the brake, unlike GasPressed.
    if (state.autoThrottle) {
        return 1.0f;
    }
    if (GetGamepadActive()) {
        state._accelInput = BrakePressed() ? 0.0f : JoystickInputs::GetAxis(Map().gas);
    } else if (GasPressed()) {
        state._accelInput = 1.0f;
    } else {
        // Pressing gives full throttle at once, while releasing fades by 1 per second: from 1.0, a
        // 0.02 s frame leaves 0.98.
        state._accelInput = Release(state._accelInput, engine::Time::DeltaTime(), ReleaseCutoff);
    }
    return state._accelInput;
}

float InputManager::BrakeInput() {
    if (!state.isInteractable) {
        return 0.0f;
    }
    const float deltaTime = engine::Time::DeltaTime();
    if (GetGamepadActive()) {
        state._brakeInput = JoystickInputs::GetAxis(Map().brake);
    } else if (BrakePressed()) {
        // Drops what is left of a fading throttle, so releasing the brake doesn't bring it back.
        // Sample has already taken this frame's throttle by then.
        state._accelInput = 0.0f;
        // Rises by 2 per second, reaching full brake from 0 in 0.5 s; the release below falls by 5
        // per second and takes at most 0.2 s.
        state._brakeInput = math::MoveTowards(state._brakeInput, 1.0f, 2.0f * deltaTime);
    } else {
        state._brakeInput = Release(state._brakeInput, 5.0f * deltaTime, ReleaseCutoff);
    }
    // Folds a negative axis reading into a positive amount, so BrakePressed's test against 0 works
    // for either sign.
    return math::Abs(state._brakeInput);
}

bool InputManager::HandbrakePressed() {
    if (!state.isInteractable) {
        return false;
    }
    if (GetGamepadActive()) {
        state.handbrakePressed = JoystickInputs::GetButton(Map().handbrake);
        return state.handbrakePressed;
    }
    state.handbrakePressed = Handbrake1Pressed || Handbrake2Pressed;
    return state.handbrakePressed || engine::Input::GetKey(engine::Key::Space);
}

float InputManager::AccelRaw() {
    // GasPressed is already false while braking, so holding both pedals gives -1 even though gas
    // is asked first.
    if (GasPressed()) {
        return 1.0f;
    }
    return BrakePressed() ? -1.0f : 0.0f;
}

float InputManager::SteeringRaw() {
    // Left is asked first and wins when both directions are held.
    if (SteeringLeft()) {
        return -1.0f;
    }
    return SteeringRight() ? 1.0f : 0.0f;
}

bool InputManager::SteeringLeft() {
    if (!state.isInteractable) {
        return false;
    }
    if (GetGamepadActive()) {
        // Derived from the stored steering, so with a gamepad SteeringInput has to run earlier in
        // the frame, as it does in Sample.
        state._steeringLeft = state._steeringInput < 0.0f;
        return state._steeringLeft;
    }
    return state._steeringLeft || engine::Input::GetAxisRaw(AXIS_NAME_HORIZONTAL) == -1.0f;
}

bool InputManager::SteeringRight() {
    if (!state.isInteractable) {
        return false;
    }
    if (GetGamepadActive()) {
        state._steeringRight = state._steeringInput > 0.0f;
        return state._steeringRight;
    }
    return state._steeringRight || engine::Input::GetAxisRaw(AXIS_NAME_HORIZONTAL) == 1.0f;
}

float InputManager::SteeringInput() {
    // Not interactable reads neutral like every other control, the gamepad's stick and the wheel included.
    if (!state.isInteractable) {
        return 0.0f;
    }
    if (Settings().GetSteeringControl() == SteeringControl::Wheel) {
        // The wheel's value isn't computed here: what _steeringInput already holds is passed
        // through, ahead of an active gamepad.
        return state._steeringInput;
    }
    if (GetGamepadActive()) {
        const GamepadButtonMap map = Map();
        if (map.IsDPadSteering()) {
            DPadSteering();
        } else {
            state._steeringInput = JoystickInputs::GetAxis(map.steering.Key);
            // A centred stick lets the D-pad steer, unless the D-pad has an action of its own.
            if (math::Approximately(state._steeringInput, 0.0f) && !map.IsDpadCustomized()) {
                DPadSteering();
            }
        }
    } else if (IsEditor() || !state.tiltActive) {
        state._steeringInput = ButtonsSteering();
    } else {
        state._steeringInput = TiltSteering();
    }
    return state._steeringInput;
}

float InputManager::ButtonsSteering() {
    float target = 0.0f;
    if (SteeringLeft()) {
        target = -1.0f;
    } else if (SteeringRight()) {
        target = 1.0f;
    }
    RefreshTilt();
    // The clamped rate is in steering units per second: at 4, going from centre to full lock takes
    // 0.25 s and from full left to full right 0.5 s.
    const float rate = math::Clamp(SteeringSensitivity() * SteeringRateFactor, MinSteeringRate, MaxSteeringRate);
    return math::MoveTowards(state._steeringInput, target, rate * engine::Time::DeltaTime());
}

float InputManager::TiltSteering() {
    float x = state.gyroSupported ? engine::Input::Gyro().Gravity().x : engine::Input::Acceleration().x;
    // Shaking the device can push a reading past 1, so it is cut to -1 or 1 before the sensitivity
    // scales it.
    if (math::Abs(x) > 1.0f) {
        x = math::Sign(x);
    }
    RefreshTilt();
    x = x * SteeringSensitivity() * engine::Time::DeltaTime() * 3.0f;
    return math::Clamp(x, -1.0f, 1.0f);
}

// Called from both button and tilt steering, so a scheme changed in the settings without
// SetControl is noticed there, and the following frame takes the matching path. Listeners are told
// only when the value flips, not each frame.
void InputManager::RefreshTilt() {
    const bool tilt = Settings().GetSteeringControl() == SteeringControl::Tilt;
    if (tilt != state.tiltActive) {
        state.tiltActive = tilt;
        OnDrivingOptionsChanged.Invoke();
    }
}

void InputManager::DPadSteering() {
    state._steeringInput = JoystickInputs::GetAxis(JoystickInputs::DpadHorizontal);
}

void InputManager::Init() {
    if (state.tiltActive) {
        SwitchGyroscope();
    }
    Clear(true);
}

// Keeps the scheme, tilt, auto throttle and auto handbrake as they are; the smoothed pedals and
// steering start again from 0.
void InputManager::Clear(bool interactable) {
    state._gasPressed = false;
    Brake1Pressed = false;
    Brake2Pressed = false;
    Handbrake1Pressed = false;
    Handbrake2Pressed = false;
    state._steeringLeft = false;
    state._steeringRight = false;
    state.lastJoystickState = false;
    state._steeringInput = 0.0f;
    state._accelInput = 0.0f;
    state._brakeInput = 0.0f;
    // With the last check at 0, JosytickPlugged asks for the names again as soon as the app has
    // run for at least sn seconds.
    state.lastJoytickCheck = 0.0f;
    state.isInteractable = interactable;
}

void InputManager::ResetState() {
    // A fresh State restores every default at once, driving options included, which Clear leaves
    // alone. The button flags and RunOnTurboClick live outside State and are reset separately.
    state = State{};
    RunOnTurboClick.Clear();
    Gas1Pressed = Gas2Pressed = Brake1Pressed = Brake2Pressed = Handbrake1Pressed = Handbrake2Pressed = false;
}

// Asks the settings on each call, so a newly assigned control works from the next read with no
// cache to refresh.
GamepadButtonMap InputManager::Map() {
    return Settings().GetGamepadButtonMap();
}
