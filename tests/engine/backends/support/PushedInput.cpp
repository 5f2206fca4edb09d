/*
 * Builds SDL events by hand and queues them, so that tests can play the user without a real
 * device. The mouse functions queue a move before the button event, so the pointer is already at
 * the pixel when the button changes.
 */
#include "engine/backends/support/PushedInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace backend_test {

namespace {

void Push(SDL_Event& event) {
    // SDL_PushEvent returns 0 when an event filter drops the event and a negative value on
    // failure, so just 1 means it was queued.
    EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushLeftButton(int x, int y, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    Push(event);
}

} // namespace

void PushMouseMove(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    Push(event);
}

void PushMouseClick(int x, int y) {
    PushMouseMove(x, y);
    PushLeftButton(x, y, true);
    PushLeftButton(x, y, false);
}

void PushMouseButton(int x, int y, bool down) {
    PushMouseMove(x, y);
    PushLeftButton(x, y, down);
}

void PushFinger(Uint32 type, SDL_FingerID finger, int x, int y, int windowWidth, int windowHeight) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    // Pixel 320 in a window 640 wide becomes 0.5; the casts avoid an integer division that would
    // give 0.
    event.tfinger.x = static_cast<float>(x) / static_cast<float>(windowWidth);
    event.tfinger.y = static_cast<float>(y) / static_cast<float>(windowHeight);
    event.tfinger.pressure = 1.0f;
    Push(event);
}

void PushKey(SDL_Scancode scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Just the scancode is set; the keycode stays 0, so code that reads keysym.sym does not see
    // this key.
    event.key.keysym.scancode = scancode;
    Push(event);
}

void PushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    Push(event);
}

} // namespace backend_test
