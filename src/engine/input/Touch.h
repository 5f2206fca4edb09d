#pragma once

#include "engine/input/TouchPhase.h"
#include "engine/math/Vector2.h"

namespace engine {

// One finger on the screen in one frame. Positions are in pixels from the bottom-left corner.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    // Travel since the previous frame; zero in the frame the touch began.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

} // namespace engine
