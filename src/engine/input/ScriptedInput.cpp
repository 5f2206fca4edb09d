/*
 * Keeps one device state that the setters edit between frames and that Poll copies out whole.
 * Keys, buttons, axes and pads therefore stay as set until another call changes them, while the
 * wheel turn is cleared after each poll. Fingers take a detour through the touch tracker, which
 * works out their phases when polled. Keys, mouse buttons, pads and input names that do not exist
 * are logged and change nothing.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/core/Log.h"
#include "engine/input/InputNames.h"

#include <algorithm>

namespace engine {

ScriptedInput::ScriptedInput() {
    state.touchSupported = true;
    state.accelerometerSupported = true;
    state.acceleration = Vector3(0.0f, 0.0f, -1.0f);
    // Matches the accelerometer, so a gyroscope switched on later also reads a device lying flat.
    state.gyro.gravity = state.acceleration;
}

void ScriptedInput::Press(Key key) {
    SetKey(key, true);
}

void ScriptedInput::Release(Key key) {
    SetKey(key, false);
}

void ScriptedInput::SetKey(Key key, bool held) {
    // None would set bit 0, and Count or beyond would make bitset::set throw.
    if (key <= Key::None || key >= Key::Count) {
        Log::Error("Scripted input: key {} does not exist", static_cast<int>(key));
        return;
    }
    state.keys.set(static_cast<std::size_t>(key), held);
}

void ScriptedInput::PressMouse(int button) {
    SetMouseButton(button, true);
}

void ScriptedInput::ReleaseMouse(int button) {
    SetMouseButton(button, false);
}

void ScriptedInput::SetMouseButton(int button, bool held) {
    if (button < 0 || button >= MouseButtonCount) {
        Log::Error("Scripted input: mouse button {} does not exist", button);
        return;
    }
    state.mouseButtons[static_cast<std::size_t>(button)] = held;
}

void ScriptedInput::MoveMouse(Vector2 position) {
    state.mousePosition = position;
}

void ScriptedInput::Scroll(float notches) {
    // Turns add up until the poll: 1 and then 0.5 give 1.5 notches in one frame.
    state.scrollWheel += notches;
}

void ScriptedInput::SetTouchSupported(bool supported) {
    // Only the flag changes; fingers already down stay in the tracker and are still polled.
    state.touchSupported = supported;
}

void ScriptedInput::BeginTouch(int fingerId, Vector2 position) {
    touches.Down(fingerId, position);
}

void ScriptedInput::MoveTouch(int fingerId, Vector2 position) {
    touches.Move(fingerId, position);
}

void ScriptedInput::EndTouch(int fingerId) {
    touches.Up(fingerId);
}

void ScriptedInput::CancelTouch(int fingerId) {
    touches.Cancel(fingerId);
}

void ScriptedInput::SetAcceleration(Vector3 acceleration) {
    state.acceleration = acceleration;
}

void ScriptedInput::SetAccelerometerSupported(bool supported) {
    state.accelerometerSupported = supported;
}

void ScriptedInput::SetGyroSupported(bool supported) {
    state.gyro.supported = supported;
}

void ScriptedInput::SetGravity(Vector3 gravity) {
    state.gyro.gravity = gravity;
}

void ScriptedInput::SetAttitude(Quaternion attitude) {
    state.gyro.attitude = attitude;
}

void ScriptedInput::SetTilt(Vector3 gravity) {
    SetAcceleration(gravity);
    SetGravity(gravity);
}

int ScriptedInput::ConnectGamepad(std::string name) {
    GamepadState pad;
    // Ids count up from 1 and are not reused, so the id of an unplugged pad cannot reach a later
    // one.
    pad.id = nextPadId++;
    pad.name = std::move(name);
    state.gamepads.push_back(std::move(pad));
    return state.gamepads.back().id;
}

void ScriptedInput::DisconnectGamepad(int padId) {
    // The lookup is there for its log message; erase_if alone would pass over an unknown id in
    // silence.
    if (FindPad(padId)) {
        std::erase_if(state.gamepads, [&](const GamepadState& pad) { return pad.id == padId; });
    }
}

GamepadState* ScriptedInput::FindPad(int padId) {
    auto it = std::find_if(state.gamepads.begin(), state.gamepads.end(),
                           [&](const GamepadState& pad) { return pad.id == padId; });
    if (it == state.gamepads.end()) {
        Log::Error("Scripted input: no gamepad {} is connected", padId);
        return nullptr;
    }
    // Points into the vector, so it holds only until a pad is connected or disconnected.
    return &*it;
}

bool ScriptedInput::SetAxis(int padId, std::string_view name, float value) {
    if (!InputNames::IsGamepadAxis(name)) {
        Log::Error("Scripted input: \"{}\" is not a gamepad axis", name);
        return false;
    }
    GamepadState* pad = FindPad(padId);
    if (pad) {
        // The value is stored as given, without clamping.
        pad->axes[std::string(name)] = value;
    }
    return pad != nullptr;
}

GamepadState* ScriptedInput::PadForButton(int padId, std::string_view name) {
    if (!InputNames::IsGamepadButton(name)) {
        Log::Error("Scripted input: \"{}\" is not a gamepad button", name);
        return nullptr;
    }
    return FindPad(padId);
}

bool ScriptedInput::PressButton(int padId, std::string_view name) {
    GamepadState* pad = PadForButton(padId, name);
    if (pad) {
        pad->buttons.emplace(name);
    }
    return pad != nullptr;
}

bool ScriptedInput::ReleaseButton(int padId, std::string_view name) {
    GamepadState* pad = PadForButton(padId, name);
    if (pad) {
        // Erasing needs a valid iterator; a button that is not held is left alone and the call
        // still answers true.
        if (auto it = pad->buttons.find(name); it != pad->buttons.end()) {
            pad->buttons.erase(it);
        }
    }
    return pad != nullptr;
}

void ScriptedInput::Poll(InputState& next) {
    // NextFrame moves every touch on by a frame, so it runs exactly once per poll, and before the
    // copy that carries its result.
    state.touches = touches.NextFrame();
    next = state;
    // Cleared after the copy, so a turn shows in one frame only.
    state.scrollWheel = 0.0f;
}

} // namespace engine
