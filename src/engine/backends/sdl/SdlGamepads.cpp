/*
 * Turns SDL's controller events into one GamepadState per open pad. Handle finds the Pad an event
 * belongs to by its instance id; sticks, triggers and the d-pad become axes in the pad's state,
 * while buttons go through its latch. Read then copies each state and adds the latched buttons to
 * the copy. Each Pad owns one reference to its SDL controller, given back by Close or by the
 * destructor.
 */
#include "engine/backends/sdl/SdlGamepads.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>

namespace engine::sdl {

namespace {

// A trigger pulled this far also reads as its button.
constexpr float TriggerButtonPoint = 0.5f;

// SDL's buttons by the engine's names. The buttons the engine has no name for take the generic numbers.
constexpr std::array<std::pair<SDL_GameControllerButton, const char*>, 17> ButtonNames = {{
    {SDL_CONTROLLER_BUTTON_A, "A"},
    {SDL_CONTROLLER_BUTTON_B, "B"},
    {SDL_CONTROLLER_BUTTON_X, "X"},
    {SDL_CONTROLLER_BUTTON_Y, "Y"},
    {SDL_CONTROLLER_BUTTON_BACK, "Back"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "Left_Stick_Push"},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "Right_Stick_Push"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Left_Bumper"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Right_Bumper"},
    {SDL_CONTROLLER_BUTTON_START, "Button8"},
    {SDL_CONTROLLER_BUTTON_GUIDE, "Button9"},
    {SDL_CONTROLLER_BUTTON_MISC1, "Button10"},
    {SDL_CONTROLLER_BUTTON_PADDLE1, "Button11"},
    {SDL_CONTROLLER_BUTTON_PADDLE2, "Button12"},
    {SDL_CONTROLLER_BUTTON_PADDLE3, "Button13"},
    {SDL_CONTROLLER_BUTTON_PADDLE4, "Button14"},
    {SDL_CONTROLLER_BUTTON_TOUCHPAD, "Button15"},
}};

// Gives null for a button missing from the table, which SetButton takes as a button to ignore.
const char* ButtonName(SDL_GameControllerButton button) {
    auto it =
        std::find_if(ButtonNames.begin(), ButtonNames.end(), [&](const auto& entry) { return entry.first == button; });
    return it == ButtonNames.end() ? nullptr : it->second;
}

bool IsDpad(SDL_GameControllerButton button) {
    return button == SDL_CONTROLLER_BUTTON_DPAD_UP || button == SDL_CONTROLLER_BUTTON_DPAD_DOWN ||
           button == SDL_CONTROLLER_BUTTON_DPAD_LEFT || button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
}

// As 1 or 0, so that two opposite directions can be subtracted to make one axis.
float Held(const std::set<SDL_GameControllerButton>& dpad, SDL_GameControllerButton button) {
    return dpad.contains(button) ? 1.0f : 0.0f;
}

// SDL's sticks point down for positive y; the engine's point up.
float StickValue(Sint16 value, bool flip) {
    // Sint16 reaches one step further down than up: -32768 / 32767 falls just below -1, and the
    // clamp brings it back.
    const float unit = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
    return flip ? -unit : unit;
}

} // namespace

SdlGamepads::~SdlGamepads() {
    for (Pad& pad : pads) {
        SDL_GameControllerClose(pad.controller);
    }
}

// True means the event was a controller or joystick one, even if nothing came of it: motion or a
// button from a pad that is not open is dropped, yet still counts as taken.
bool SdlGamepads::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device, which is a device index; for removal, axis and button events it is
        // the instance id. Open translates from the one to the other.
        Open(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        Close(event.cdevice.which);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (Pad* pad = Find(event.caxis.which)) {
            SetAxis(*pad, static_cast<SDL_GameControllerAxis>(event.caxis.axis), event.caxis.value);
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (Pad* pad = Find(event.cbutton.which)) {
            SetButton(*pad, static_cast<SDL_GameControllerButton>(event.cbutton.button),
                      event.type == SDL_CONTROLLERBUTTONDOWN);
        }
        return true;
    case SDL_JOYDEVICEADDED:
        // Here, too, which is a device index. A joystick with a mapping needs nothing at this
        // point, because its SDL_CONTROLLERDEVICEADDED event opens it.
        if (!SDL_IsGameController(event.jdevice.which)) {
            Log::Warning("Joystick \"{}\" is not in the game-controller database and is ignored",
                         SDL_JoystickNameForIndex(event.jdevice.which) ? SDL_JoystickNameForIndex(event.jdevice.which)
                                                                       : "?");
        }
        return true;
    // A mapped pad sends these raw events besides its controller events, so they are swallowed
    // rather than read twice.
    case SDL_JOYDEVICEREMOVED:
    case SDL_JOYAXISMOTION:
    case SDL_JOYBALLMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_CONTROLLERDEVICEREMAPPED:
        return true;
    default:
        return false;
    }
}

std::vector<GamepadState> SdlGamepads::Read() {
    std::vector<GamepadState> result;
    result.reserve(pads.size());
    for (Pad& pad : pads) {
        GamepadState state = pad.state;
        // Reading the latch also clears its presses, so a second Read in the same frame would miss
        // a button that was tapped and already let go. The names go into the copy only; in
        // pad.state they would linger after the release.
        auto held = pad.buttons.Read();
        state.buttons.insert(held.begin(), held.end());
        result.push_back(std::move(state));
    }
    return result;
}

void SdlGamepads::Open(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Error("Gamepad {} could not be opened: {}", deviceIndex, SDL_GetError());
        return;
    }
    // The instance id stays with a pad while it is connected, whereas device indices can shift as
    // others come and go, so pads are kept by id.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (Find(id)) {
        // SDL announces pads present at start-up once more; the handle it just gave is a second reference.
        SDL_GameControllerClose(controller);
        return;
    }
    // Growing or erasing from the vector can move the pads, so a Pad pointer or reference is good
    // only until the next Open or Close.
    Pad& pad = pads.emplace_back();
    pad.controller = controller;
    pad.state.id = id;
    const char* name = SDL_GameControllerName(controller);
    pad.state.name = name ? name : "Gamepad";
    // Later events report changes only, so the present positions are read now. This also gives
    // every stick and trigger axis an entry from the start.
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
        const auto which = static_cast<SDL_GameControllerAxis>(axis);
        SetAxis(pad, which, SDL_GameControllerGetAxis(controller, which));
    }
    // A button already down when the pad is opened is latched like a fresh press.
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        const auto which = static_cast<SDL_GameControllerButton>(button);
        if (SDL_GameControllerGetButton(controller, which)) {
            SetButton(pad, which, true);
        }
    }
}

void SdlGamepads::Close(SDL_JoystickID id) {
    // An id that was never opened finds nothing and is left alone. Erasing the pad drops its latch
    // too, so its held buttons vanish with it.
    auto it = std::find_if(pads.begin(), pads.end(), [&](const Pad& pad) { return pad.state.id == id; });
    if (it != pads.end()) {
        SDL_GameControllerClose(it->controller);
        pads.erase(it);
    }
}

// The result points into pads and is null for an unknown id.
SdlGamepads::Pad* SdlGamepads::Find(SDL_JoystickID id) {
    auto it = std::find_if(pads.begin(), pads.end(), [&](const Pad& pad) { return pad.state.id == id; });
    return it == pads.end() ? nullptr : &*it;
}

void SdlGamepads::SetAxis(Pad& pad, SDL_GameControllerAxis axis, Sint16 value) {
    auto& axes = pad.state.axes;
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        axes["Left_Stick_Horizontal"] = StickValue(value, false);
        break;
    case SDL_CONTROLLER_AXIS_LEFTY:
        axes["Left_Stick_Vertical"] = StickValue(value, true);
        break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        axes["Right_Stick_Horizontal"] = StickValue(value, false);
        break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        axes["Right_Stick_Vertical"] = StickValue(value, true);
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
        const bool left = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
        // A trigger axis rests at 0, so anything below that is cut off to keep the pull within 0
        // to 1.
        const float pull = std::max(0.0f, StickValue(value, false));
        axes[left ? "Left_Trigger" : "Right_Trigger"] = pull;
        const char* button = left ? "Left_Trigger_Button" : "Right_Trigger_Button";
        // With the point at 0.5, a raw 16384 gives about 0.50002 and presses the button, while
        // 16383 gives about 0.49998 and releases it. Releasing a button that is not held does
        // nothing.
        pull >= TriggerButtonPoint ? pad.buttons.Down(button) : pad.buttons.Up(button);
        break;
    }
    default:
        break;
    }
}

void SdlGamepads::SetButton(Pad& pad, SDL_GameControllerButton button, bool held) {
    // The d-pad is reported as two axes and has no button names. Both are worked out afresh from
    // the set of held directions: with left and right down the horizontal axis is 1 - 1 = 0, and
    // letting go of left turns it to 1.
    if (IsDpad(button)) {
        if (held) {
            pad.dpad.insert(button);
        } else {
            pad.dpad.erase(button);
        }
        pad.state.axes["Dpad_Horizontal"] =
            Held(pad.dpad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - Held(pad.dpad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        pad.state.axes["Dpad_Vertical"] =
            Held(pad.dpad, SDL_CONTROLLER_BUTTON_DPAD_UP) - Held(pad.dpad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        return;
    }
    if (const char* name = ButtonName(button)) {
        held ? pad.buttons.Down(name) : pad.buttons.Up(name);
    }
}

} // namespace engine::sdl
