#pragma once

#include <functional>

namespace engine {

// One game frame: one over the player's target frame rate (60 frames/s unless set), everywhere. The headless game,
// the tools, the tests and the benchmarks run frames of exactly this length back to back; a window saves up
// wall-clock time and runs whole frames of it (GameFrameClock). So a run repeats bit for bit wherever it runs.
class GameFrame {
public:
    static float Seconds();
    static int PerSecond();
    // Frames in the given game time, to the nearest whole frame.
    static int In(float seconds);
    static void Run(int frames = 1);
    // Runs game frames until the predicate holds; false when maxFrames ran out first.
    static bool RunUntil(const std::function<bool()>& predicate, int maxFrames);
};

} // namespace engine
