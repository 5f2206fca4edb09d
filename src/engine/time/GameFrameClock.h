#pragma once

#include <functional>

namespace engine {

// Turns wall-clock time into whole game frames, for a window: the time passed is saved up and spent in frames of
// GameFrame::Seconds(), so a game in a window steps exactly as it does headless. The frames DrawPacing draws are
// drawn at their end; at a frame-rate option above the game's, the clock also draws between frames as often as the
// option asks, bodies placed between their last two physics steps (FrameLoop::DrawBetweenFrames).
class GameFrameClock {
public:
    // Monotonic seconds.
    using Clock = std::function<double()>;
    using Draw = std::function<void()>;

    // After a long stall (a dragged window, a breakpoint) at most this many frames run to catch up; the rest of the
    // time is dropped, so the game slows down instead of racing ahead.
    static constexpr int MaxCatchUpFrames = 4;

    // The steady clock unless a test gives its own; `drawBetweenFrames` draws the scene as it stands.
    explicit GameFrameClock(Clock now = SteadySeconds, Draw drawBetweenFrames = {});

    // Saves up the time since the last call and runs the whole game frames it holds, or draws between frames when
    // a drawing is due; answers how many frames ran.
    int RunDueFrames();
    // Wall-clock seconds until the next frame or drawing is due.
    double SecondsToNextFrame() const;
    // Forgets the time passed since the last call (after a pause), so it is never made up.
    void Restart();

    static double SteadySeconds();

private:
    bool DrawBetweenFramesDue() const;

    Clock now;
    Draw drawBetweenFrames;
    double last;
    double owed = 0.0;
    // Wall-clock time since the last drawing, a frame's or one between frames.
    double sinceDraw = 0.0;
};

} // namespace engine
