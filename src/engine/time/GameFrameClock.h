#pragma once

#include <functional>

namespace engine {

// Turns wall-clock time into whole game frames, for a window: the time passed is saved up and spent in frames of
// GameFrame::Seconds(), each drawn at its end, so a game in a window steps exactly as it does headless. Bodies are
// drawn between their last two physics steps (FrameLoop::FixedStepFraction).
class GameFrameClock {
public:
    // Monotonic seconds.
    using Clock = std::function<double()>;

    // After a long stall (a dragged window, a breakpoint) at most this many frames run to catch up; the rest of the
    // time is dropped, so the game slows down instead of racing ahead.
    static constexpr int MaxCatchUpFrames = 4;

    // The steady clock unless a test gives its own.
    explicit GameFrameClock(Clock now = SteadySeconds);

    // Saves up the time since the last call and runs the whole game frames it holds; answers how many ran.
    int RunDueFrames();
    // Wall-clock seconds until the next frame is due.
    double SecondsToNextFrame() const;
    // Forgets the time passed since the last call (after a pause), so it is never made up.
    void Restart();

    static double SteadySeconds();

private:
    Clock now;
    double last;
    double owed = 0.0;
};

} // namespace engine
