#pragma once

#include <SDL_scancode.h>
#include <SDL_touch.h>

namespace backend_test {

// Each queues input events as SDL would report them, pointers at a window pixel from the top left; the next event
// pump delivers them.

// A move of the mouse there and a left click.
void PushMouseClick(int x, int y);
// A move of the mouse there.
void PushMouseMove(int x, int y);
// A move of the mouse there and the left button going down or up.
void PushMouseButton(int x, int y, bool down);
// A finger of a touch screen going down, moving or lifting there; SDL gives fingers as fractions of the window.
void PushFinger(Uint32 type, SDL_FingerID finger, int x, int y, int windowWidth, int windowHeight);

// A key going down or up.
void PushKey(SDL_Scancode scancode, bool down);
// The window closed by its user or the desktop.
void PushQuit();

} // namespace backend_test
