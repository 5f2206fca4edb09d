#pragma once

namespace engine {

// How often frames are drawn at the player's frame-rate option (Time::TargetFrameRate). The game runs frames of
// GameFrame::Seconds() whatever the option, so the option never changes the simulation. Below the game's rate only
// every so many game frames are drawn (at 30, every second one); above it a window also draws between game frames,
// bodies placed between their physics steps (GameFrameClock).
class DrawPacing {
public:
    // Game frames per drawn frame: 2 at 30 frames/s, 1 at 60 and above.
    static int GameFramesPerDraw();
    // Whether the frame now running is drawn at its end.
    static bool DrawsThisFrame();
    // Whether a window draws between game frames too: the option is faster than the game.
    static bool DrawsBetweenFrames();
    // Wall-clock seconds from one drawn frame to the next.
    static double SecondsPerDraw();

private:
    // "The screen's refresh" can be unknown (0 or less): frames are then drawn at the game's own rate.
    static int DrawsPerSecond();
};

} // namespace engine
