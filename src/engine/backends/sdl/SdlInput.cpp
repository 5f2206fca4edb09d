/*
 * Gathers input from SDL's events and hands it over as one snapshot per poll. Handle offers each
 * event to the gamepads first, then sends it to the key, mouse, finger or wheel handler, which
 * update the latches, the touch tracker and the running values. Poll copies these into the
 * InputState and empties the latches and the wheel total, so a second poll without new events in
 * between sees no taps and no scrolling.
 */
#include "engine/backends/sdl/SdlInput.h"

#include "engine/backends/sdl/SdlKeyMap.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace engine::sdl {

namespace {

// SDL's buttons 1 (left), 2 (middle), 3 (right) as the engine's 0 (left), 2 (middle), 1 (right).
int MouseButton(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        // The result indexes the engine's button array, so HandleMouseButton drops a negative one.
        return -1;
    }
}

} // namespace

SdlInput::SdlInput() : subsystems(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) {}

bool SdlInput::Handle(const SDL_Event& event) {
    if (gamepads.Handle(event)) {
        return true;
    }
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(event.key);
        return true;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            HandleMouseMotion(event.motion.x, event.motion.y);
        }
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID) {
            HandleMouseButton(event.button);
        }
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        HandleFinger(event.tfinger);
        return true;
    case SDL_MOUSEWHEEL:
        HandleWheel(event.wheel);
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Keys let go of in another window send no release here.
            keys.Clear();
            // Clear drops unread presses as well as held buttons.
            mouseButtons.Clear();
            for (const auto& [finger, id] : fingers) {
                touches.Cancel(id);
            }
            // With the map empty, ids start again from 0.
            fingers.clear();
        }
        // Still false, because the platform needs the same event to update its focus state.
        return false;
    default:
        return false;
    }
}

void SdlInput::Poll(InputState& next) {
    next.keys.reset();
    for (Key key : keys.Read()) {
        next.keys.set(static_cast<std::size_t>(key));
    }
    next.mouseButtons = {};
    for (int button : mouseButtons.Read()) {
        next.mouseButtons[static_cast<std::size_t>(button)] = true;
    }
    next.mousePosition = mousePosition;
    // Wheel steps add up between polls; taking the total resets it, so each step is reported once.
    next.scrollWheel = std::exchange(scrollWheel, 0.0f);
    next.touchSupported = touchSupported;
    next.touches = touches.NextFrame();
    next.gamepads = gamepads.Read();
    next.accelerometerSupported = accelerometer.Present();
    next.acceleration = accelerometer.Read(ScreenOrientation());
}

void SdlInput::HandleKey(const SDL_KeyboardEvent& event) {
    const Key key = KeyFromScancode(event.keysym.scancode);
    // Only the first press and the release matter; the latch holds the key through the repeats
    // between them.
    if (key == Key::None || event.repeat) {
        return;
    }
    event.state == SDL_PRESSED ? keys.Down(key) : keys.Up(key);
}

SDL_DisplayOrientation SdlInput::ScreenOrientation() const {
    // Without a window, or when its display cannot be found (a negative index), display 0 is
    // asked.
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    return SDL_GetDisplayOrientation(display < 0 ? 0 : display);
}

// Drawable pixels per window unit: an 800 x 600 window with a 1600 x 1200 drawable gives (2, 2).
// windowSize is filled in as well, and a missing or empty size returns the default vector instead
// of dividing by zero.
Vector2 SdlInput::DrawableScale(Vector2& windowSize) const {
    int windowWidth = 0;
    int windowHeight = 0;
    int drawableWidth = 0;
    int drawableHeight = 0;
    if (window) {
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    }
    windowSize = Vector2(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    if (windowWidth <= 0 || windowHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0) {
        return {};
    }
    return {static_cast<float>(drawableWidth) / static_cast<float>(windowWidth),
            static_cast<float>(drawableHeight) / static_cast<float>(windowHeight)};
}

void SdlInput::HandleMouseMotion(int x, int y) {
    Vector2 windowSize;
    const Vector2 scale = DrawableScale(windowSize);
    // No usable scale, so the position is stored as SDL gave it, without the flip.
    if (scale.x <= 0.0f) {
        mousePosition = Vector2(static_cast<float>(x), static_cast<float>(y));
        return;
    }
    // SDL counts y down from the top. In that 800 x 600 window, (100, 50) becomes (200, (600 - 50)
    // * 2) = (200, 1100).
    mousePosition = Vector2(static_cast<float>(x) * scale.x, (windowSize.y - static_cast<float>(y)) * scale.y);
}

void SdlInput::HandleFinger(const SDL_TouchFingerEvent& event) {
    touchSupported = true;
    // SDL gives finger positions as fractions of the window, from the top-left.
    Vector2 windowSize;
    const Vector2 scale = DrawableScale(windowSize);
    // In the same window the fractions (0.25, 0.25) become (400, 900).
    const Vector2 position(event.x * windowSize.x * scale.x, (1.0f - event.y) * windowSize.y * scale.y);
    if (event.type == SDL_FINGERDOWN) {
        touches.Down(FingerId(event.fingerId), position);
    } else if (event.type == SDL_FINGERMOTION) {
        touches.Move(FingerId(event.fingerId), position);
    } else {
        // The id must be looked up before the finger is released; the other way round, FingerId
        // would enter the finger again under an id that nothing frees.
        touches.Up(FingerId(event.fingerId));
        ReleaseFinger(event.fingerId);
    }
}

int SdlInput::FingerId(SDL_FingerID finger) {
    if (const auto known = fingers.find(finger); known != fingers.end()) {
        return known->second;
    }
    int id = 0;
    // With ids 0 and 2 in use, the next finger gets 1.
    while (std::any_of(fingers.begin(), fingers.end(), [id](const auto& entry) { return entry.second == id; })) {
        ++id;
    }
    fingers[finger] = id;
    return id;
}

void SdlInput::ReleaseFinger(SDL_FingerID finger) {
    fingers.erase(finger);
}

void SdlInput::HandleMouseButton(const SDL_MouseButtonEvent& event) {
    // The button event carries its own position, so a click lands where it happened even without a
    // motion event before it.
    HandleMouseMotion(event.x, event.y);
    const int button = MouseButton(event.button);
    if (button < 0) {
        return;
    }
    event.state == SDL_PRESSED ? mouseButtons.Down(button) : mouseButtons.Up(button);
}

void SdlInput::HandleWheel(const SDL_MouseWheelEvent& event) {
    // A flipped wheel reports its values negated, so they are turned back; preciseY keeps
    // fractions of a step.
    scrollWheel += event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.preciseY : event.preciseY;
}

} // namespace engine::sdl
