#pragma once

#include "engine/input/IInputBackend.h"
#include "engine/input/TouchTracker.h"
#include "engine/math/Quaternion.h"

#include <string>
#include <string_view>

namespace engine {

// A back end driven by code: tests and headless play press keys, move fingers, tilt the device and plug in pads.
// What is scripted between two frames shows in the next frame's poll; Input works out the edges from there.
// It starts as a phone would: a touch screen, an accelerometer with the device lying flat, no gyroscope and no pad.
class ScriptedInput : public IInputBackend {
public:
    ScriptedInput();

    void Press(Key key);
    void Release(Key key);

    void PressMouse(int button = 0);
    void ReleaseMouse(int button = 0);
    void MoveMouse(Vector2 position);
    // Adds to the next frame's wheel turn; the wheel is at rest again in the frame after.
    void Scroll(float notches);

    void SetTouchSupported(bool supported);
    void BeginTouch(int fingerId, Vector2 position);
    void MoveTouch(int fingerId, Vector2 position);
    void EndTouch(int fingerId);
    void CancelTouch(int fingerId);

    void SetAccelerometerSupported(bool supported);
    void SetAcceleration(Vector3 acceleration);
    void SetGyroSupported(bool supported);
    void SetGravity(Vector3 gravity);
    void SetAttitude(Quaternion attitude);
    // The device held still at a tilt: the accelerometer and the gyroscope's gravity read the same vector.
    void SetTilt(Vector3 gravity);

    // Plugs in a pad; answers its id.
    int ConnectGamepad(std::string name);
    void DisconnectGamepad(int padId);
    // Each answers false, and logs why, for an unknown pad or a name that is not that pad's axis or button.
    bool SetAxis(int padId, std::string_view name, float value);
    bool PressButton(int padId, std::string_view name);
    bool ReleaseButton(int padId, std::string_view name);

    void Poll(InputState& next) override;

private:
    GamepadState* FindPad(int padId);
    GamepadState* PadForButton(int padId, std::string_view name);
    void SetKey(Key key, bool held);
    void SetMouseButton(int button, bool held);

    InputState state;
    TouchTracker touches;
    int nextPadId = 1;
};

} // namespace engine
