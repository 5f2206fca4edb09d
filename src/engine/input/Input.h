#pragma once

#include "engine/input/Gyroscope.h"
#include "engine/input/IInputBackend.h"
#include "engine/input/InputState.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The device state of the current frame. A back end is polled at the start of every frame (EarlyUpdate); what went
// down or up is the difference to the frame before, so a press seen in one frame reads "down" in that frame only.
//
// Keyboard axes: "Horizontal" is +1 while Right arrow or D is held, -1 while Left arrow or A is held, 0 for neither
// or both; "Vertical" likewise with Up/W and Down/S. Nothing is smoothed: GetAxis and GetAxisRaw answer the same.
// Gamepad axes and buttons are read over every connected pad: an axis answers the value of largest magnitude, a
// button is held while any pad holds it. A name that is neither a keyboard nor a gamepad input reads 0 or false and
// is logged once.
//
// The primary pointer (mouse button 0 and MousePosition) is the left mouse button, or any finger on a touch screen.
// Without a touch screen the left mouse button is also reported as the touch of finger 0, so touch-driven screens
// work with a mouse; TouchSupported stays false there.
class Input {
public:
    struct GamepadEvent {
        int id = 0;
        std::string name;
        bool connected = false;
    };
    using GamepadHandler = std::function<void(const GamepadEvent&)>;
    using HandlerId = std::uint64_t;

    // The source of device state from the next frame on; null reads as no devices at all.
    static void SetBackend(std::shared_ptr<IInputBackend> backend);

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);

    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    static int TouchCount();
    // An index out of range is logged and reads as a cancelled touch.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();
    static bool TouchSupported();

    // Buttons 0 (left), 1 (right), 2 (middle); others read false.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels from the bottom-left corner: the touch's position while a finger is down, else the mouse's.
    static Vector2 MousePosition();

    static bool AccelerometerSupported();
    static Vector3 Acceleration();
    static Gyroscope& Gyro();

    // One entry per pad slot: a pad that disconnects leaves an empty name in its slot, which the next pad to
    // connect takes.
    static std::vector<std::string> GetJoystickNames();
    // Raised during the poll, after the frame's state is in place, for every pad that connected or disconnected.
    static HandlerId AddGamepadHandler(GamepadHandler handler);
    static void RemoveGamepadHandler(HandlerId id);

    // The devices' state as last polled.
    static const InputState& State();

private:
    friend class Engine;
    static void Install();
    static void Reset();
    static void Poll();
};

} // namespace engine
