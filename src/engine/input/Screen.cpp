/*
 * Answers the screen size straight from the last polled input state.
 */
#include "engine/input/Screen.h"

#include "engine/input/Input.h"

namespace engine {

int Screen::Width() {
    return Input::State().screenWidth;
}

int Screen::Height() {
    return Input::State().screenHeight;
}

} // namespace engine
