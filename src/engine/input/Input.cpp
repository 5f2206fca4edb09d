/*
 * Turns the back end's device state into what the game reads during a frame. Poll runs early in
 * the frame, keeps the last frame beside the new one, and merges mouse with touch and all gamepads
 * into one set of axes and buttons. The Down and Up queries compare the two frames, so their
 * answers hold until the next Poll. All state sits in one static object, which Reset replaces as a
 * whole.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/device/HandlerList.h"
#include "engine/input/InputNames.h"
#include "engine/input/TouchTracker.h"
#include "engine/time/FrameLoop.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace engine {

namespace {

// What the game reads in one frame; kept for two frames to tell what went down and up.
struct Frame {
    std::bitset<KeyCount> keys;
    std::array<bool, MouseButtonCount> mouseButtons{};
    std::map<std::string, float, std::less<>> axes;
    std::set<std::string, std::less<>> buttons;
};

// A slot without a pad id is free. It stays in the list so that the pads after it keep their
// index.
struct JoystickSlot {
    std::string name;
    std::optional<int> padId;
};

struct InputData {
    std::shared_ptr<IInputBackend> backend;
    InputState state;
    Frame current;
    Frame previous;
    std::vector<Touch> touches;
    Vector2 pointerPosition;
    TouchTracker mouseTouch;
    Gyroscope gyro;
    std::vector<JoystickSlot> joystickSlots;
    HandlerList<const Input::GamepadEvent&> gamepadHandlers{"gamepad connection"};
    // Names already logged as unknown, so a query repeated every frame logs its error once.
    std::set<std::string, std::less<>> reportedNames;
};

InputData data;

constexpr int MouseFingerId = 0;

bool IsActive(const Touch& touch) {
    return touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Cancelled;
}

// None, Count and values outside them are refused, as the bitset's test throws on an index past
// its size.
bool IsKey(Key key) {
    return key > Key::None && key < Key::Count;
}

bool Held(const Frame& frame, Key key) {
    return IsKey(key) && frame.keys.test(static_cast<std::size_t>(key));
}

// Either key of a side counts once and opposite sides cancel out, so the result is -1, 0 or 1.
float KeyAxis(Key positive, Key alternatePositive, Key negative, Key alternateNegative) {
    const bool up = Held(data.current, positive) || Held(data.current, alternatePositive);
    const bool down = Held(data.current, negative) || Held(data.current, alternateNegative);
    return static_cast<float>(up) - static_cast<float>(down);
}

bool MouseHeld(const Frame& frame, int button) {
    return button >= 0 && button < MouseButtonCount && frame.mouseButtons[static_cast<std::size_t>(button)];
}

void ReportUnknown(std::string_view name, const char* kind) {
    if (data.reportedNames.insert(std::string(name)).second) {
        Log::Error("Input \"{}\" is not a known {}", name, kind);
    }
}

bool ButtonIn(const Frame& frame, std::string_view name) {
    return frame.buttons.contains(name);
}

// The left mouse button as finger 0, for screens without touch.
void TrackMouseTouch(const InputState& next) {
    // The button's last state comes from data.state, so this must run before Poll replaces it.
    const bool was = data.state.mouseButtons[0];
    const bool is = next.mouseButtons[0];
    if (is && !was) {
        data.mouseTouch.Down(MouseFingerId, next.mousePosition);
    } else if (is || was) {
        // A release also moves the finger first, so the touch ends at the pointer's latest
        // position.
        data.mouseTouch.Move(MouseFingerId, next.mousePosition);
        if (!is) {
            data.mouseTouch.Up(MouseFingerId);
        }
    }
}

void UpdatePointer(const InputState& next) {
    data.current.mouseButtons = next.mouseButtons;
    data.pointerPosition = next.mousePosition;
    // Without touch support the touches come from the mouse itself, and its own buttons and
    // position already stand.
    if (!next.touchSupported || data.touches.empty()) {
        return;
    }
    auto active = std::find_if(data.touches.begin(), data.touches.end(), IsActive);
    // A finger that is down also holds the left button. The first active one leads; when all have
    // ended, the first touch still gives the position for the release.
    data.current.mouseButtons[0] = data.current.mouseButtons[0] || active != data.touches.end();
    data.pointerPosition = (active != data.touches.end() ? *active : data.touches.front()).position;
}

void MergeGamepads(const std::vector<GamepadState>& pads) {
    data.current.axes.clear();
    data.current.buttons.clear();
    for (const GamepadState& pad : pads) {
        for (const auto& [name, value] : pad.axes) {
            float& merged = data.current.axes[name];
            // The strongest deflection wins whatever its sign: 0.3 on one pad and -0.8 on another
            // give -0.8. A name seen for the first time starts at 0.
            if (std::fabs(value) > std::fabs(merged)) {
                merged = value;
            }
        }
        data.current.buttons.insert(pad.buttons.begin(), pad.buttons.end());
    }
}

// Takes the first free slot, or adds one at the end. Adding may move the list's storage, so
// references into it do not survive this call.
std::size_t FreeSlot() {
    auto it = std::find_if(data.joystickSlots.begin(), data.joystickSlots.end(),
                           [](const JoystickSlot& slot) { return !slot.padId; });
    if (it != data.joystickSlots.end()) {
        return static_cast<std::size_t>(it - data.joystickSlots.begin());
    }
    data.joystickSlots.emplace_back();
    return data.joystickSlots.size() - 1;
}

std::vector<Input::GamepadEvent> UpdateJoystickSlots(const std::vector<GamepadState>& pads) {
    std::vector<Input::GamepadEvent> events;
    auto padWithId = [&](int id) {
        return std::find_if(pads.begin(), pads.end(), [&](const GamepadState& pad) { return pad.id == id; });
    };
    // Pads that left free their slots before new ones are placed. With pads 1 and 2 in slots 0 and
    // 1, swapping pad 1 for pad 3 puts 3 in slot 0 and leaves 2 in slot 1.
    for (JoystickSlot& slot : data.joystickSlots) {
        if (!slot.padId) {
            continue;
        }
        auto pad = padWithId(*slot.padId);
        if (pad == pads.end()) {
            // The event takes the name out of the slot, which leaves the free slot with an empty
            // one.
            events.push_back({*slot.padId, std::exchange(slot.name, {}), false});
            slot.padId.reset();
        } else {
            slot.name = pad->name;
        }
    }
    for (const GamepadState& pad : pads) {
        auto known = std::find_if(data.joystickSlots.begin(), data.joystickSlots.end(),
                                  [&](const JoystickSlot& slot) { return slot.padId == pad.id; });
        if (known == data.joystickSlots.end()) {
            data.joystickSlots[FreeSlot()] = JoystickSlot{pad.name, pad.id};
            events.push_back({pad.id, pad.name, true});
        }
    }
    return events;
}

} // namespace

// The subscription's id is not kept, so each call would add another Poll to the frame.
void Input::Install() {
    FrameLoop::Subscribe(FrameStage::EarlyUpdate, Poll, FrameOrder::InputPoll);
}

void Input::Reset() {
    // This also drops the back end, the gamepad handlers and the gyroscope's switch, but does not
    // touch the frame loop subscription.
    data = InputData{};
}

void Input::SetBackend(std::shared_ptr<IInputBackend> backend) {
    data.backend = std::move(backend);
}

void Input::Poll() {
    InputState next;
    if (data.backend) {
        // Starting from the last state lets the back end write changes only. The wheel is a
        // per-frame amount and starts at 0. With no back end everything reads as released.
        next = data.state;
        next.scrollWheel = 0.0f;
        data.backend->Poll(next);
    }
    data.previous = std::move(data.current);
    data.current = Frame{};
    data.current.keys = next.keys;

    TrackMouseTouch(next);
    // The tracker is advanced on every poll, even when real touches are used instead.
    std::vector<Touch> mouseTouches = data.mouseTouch.NextFrame();
    data.touches = next.touchSupported ? next.touches : std::move(mouseTouches);
    UpdatePointer(next);
    MergeGamepads(next.gamepads);
    // Only the reading is replaced, so the game's choice to enable the gyroscope lasts across
    // frames.
    data.gyro.reading = next.gyro;
    std::vector<GamepadEvent> events = UpdateJoystickSlots(next.gamepads);
    // Stored only now, because the mouse tracking above compares it with the new state.
    data.state = std::move(next);

    // Handlers run last, so they already read the new frame and the updated joystick slots.
    for (const GamepadEvent& event : events) {
        Log::Info("Gamepad \"{}\" {}", event.name, event.connected ? "connected" : "disconnected");
        data.gamepadHandlers.Raise(event);
    }
}

bool Input::GetKey(Key key) {
    return Held(data.current, key);
}

bool Input::GetKeyDown(Key key) {
    return Held(data.current, key) && !Held(data.previous, key);
}

// A key outside the valid range is held in neither frame, so it gives false here too.
bool Input::GetKeyUp(Key key) {
    return !Held(data.current, key) && Held(data.previous, key);
}

float Input::GetAxis(std::string_view name) {
    return GetAxisRaw(name);
}

// The two direction axes come from the keyboard and the wheel from the device state; other names
// must be gamepad axes, and one that no pad reports reads 0.
float Input::GetAxisRaw(std::string_view name) {
    if (name == InputNames::Horizontal) {
        return KeyAxis(Key::RightArrow, Key::D, Key::LeftArrow, Key::A);
    }
    if (name == InputNames::Vertical) {
        return KeyAxis(Key::UpArrow, Key::W, Key::DownArrow, Key::S);
    }
    if (name == InputNames::MouseScrollWheel) {
        return data.state.scrollWheel;
    }
    if (!InputNames::IsGamepadAxis(name)) {
        ReportUnknown(name, "axis");
        return 0.0f;
    }
    auto it = data.current.axes.find(name);
    return it == data.current.axes.end() ? 0.0f : it->second;
}

bool Input::GetButton(std::string_view name) {
    if (!InputNames::IsGamepadButton(name)) {
        ReportUnknown(name, "button");
        return false;
    }
    return ButtonIn(data.current, name);
}

bool Input::GetButtonDown(std::string_view name) {
    return GetButton(name) && !ButtonIn(data.previous, name);
}

bool Input::GetButtonUp(std::string_view name) {
    // Asked first so that an unknown name is reported here as well.
    const bool held = GetButton(name);
    return !held && InputNames::IsGamepadButton(name) && ButtonIn(data.previous, name);
}

int Input::TouchCount() {
    return static_cast<int>(data.touches.size());
}

// A bad index is logged and gives a cancelled touch, which callers can tell from a live one by its
// phase.
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= TouchCount()) {
        Log::Error("Touch {} asked for, but {} touches are down", index, TouchCount());
        Touch none;
        none.phase = TouchPhase::Cancelled;
        return none;
    }
    return data.touches[static_cast<std::size_t>(index)];
}

// The reference is to the live list, whose contents the next Poll replaces.
const std::vector<Touch>& Input::Touches() {
    return data.touches;
}

bool Input::TouchSupported() {
    return data.state.touchSupported;
}

bool Input::GetMouseButton(int button) {
    return MouseHeld(data.current, button);
}

bool Input::GetMouseButtonDown(int button) {
    return MouseHeld(data.current, button) && !MouseHeld(data.previous, button);
}

bool Input::GetMouseButtonUp(int button) {
    return !MouseHeld(data.current, button) && MouseHeld(data.previous, button);
}

Vector2 Input::MousePosition() {
    // This is a finger's position while touches are present on a touch device, otherwise the
    // mouse's.
    return data.pointerPosition;
}

bool Input::AccelerometerSupported() {
    return data.state.accelerometerSupported;
}

Vector3 Input::Acceleration() {
    return data.state.acceleration;
}

Gyroscope& Input::Gyro() {
    return data.gyro;
}

// The index is the slot, so a disconnected pad leaves an empty name in its place until another pad
// takes it.
std::vector<std::string> Input::GetJoystickNames() {
    std::vector<std::string> names;
    for (const JoystickSlot& slot : data.joystickSlots) {
        names.push_back(slot.name);
    }
    return names;
}

Input::HandlerId Input::AddGamepadHandler(GamepadHandler handler) {
    return data.gamepadHandlers.Add(std::move(handler));
}

void Input::RemoveGamepadHandler(HandlerId id) {
    data.gamepadHandlers.Remove(id);
}

// The state as the back end gave it: gamepads are separate and fingers are not merged into the
// mouse.
const InputState& Input::State() {
    return data.state;
}

} // namespace engine
