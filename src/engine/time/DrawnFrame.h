#pragma once

namespace engine {

// The real length of the last drawn frame, as the frame-rate probe reads it: in a window the wall clock between its
// last two presented frames; headless, where nothing is presented, the frame's unscaled length.
class DrawnFrame {
public:
    static float Seconds();
    // A window presented a frame at this wall-clock time (monotonic seconds).
    static void Presented(double wallSeconds);
};

} // namespace engine
