#pragma once

#include <functional>

namespace engine {

// One game frame: 1/60 s, everywhere and whatever the player's frame-rate option, which only paces how often frames
// are drawn (DrawPacing). The headless game, the tools, the tests and the benchmarks run frames of exactly this
// length back to back; a window saves up wall-clock time and runs whole frames of it (GameFrameClock). So a run
// repeats bit for bit wherever it runs and at whatever rate it is drawn.
class GameFrame {
public:
    static constexpr int PerSecond() { return 60; }
    static constexpr float Seconds() { return 1.0f / static_cast<float>(PerSecond()); }
    // Frames in the given game time, to the nearest whole frame.
    static int In(float seconds);
    static void Run(int frames = 1);
    // Runs game frames until the predicate holds; false when maxFrames ran out first.
    static bool RunUntil(const std::function<bool()>& predicate, int maxFrames);
};

} // namespace engine
