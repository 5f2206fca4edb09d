#pragma once

#include "engine/input/Touch.h"

#include <vector>

namespace engine {

// Turns contact events (down, move, up, cancel) into the per-frame touches the game reads: a phase and the travel
// since the last frame for each finger. A touch that goes down and up between two frames is still seen: it begins
// in one frame and ends in the next, so no tap is lost.
class TouchTracker {
public:
    void Down(int fingerId, Vector2 position);
    void Move(int fingerId, Vector2 position);
    void Up(int fingerId);
    void Cancel(int fingerId);
    void Clear();

    // The touches of the next frame, in the order they went down.
    std::vector<Touch> NextFrame();

private:
    struct Contact {
        int fingerId;
        Vector2 position;
        Vector2 reportedPosition;
        bool began = true;
        bool ending = false;
        TouchPhase endPhase = TouchPhase::Ended;
    };

    Contact* Find(int fingerId);
    void End(int fingerId, TouchPhase phase);

    std::vector<Contact> contacts;
};

} // namespace engine
