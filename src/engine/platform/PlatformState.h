#pragma once

namespace engine {

// What the window reports for one frame. Sizes are in pixels of the drawable area; a high-density screen has a
// pixel scale above 1 (drawable pixels per window point).
struct PlatformState {
    int drawableWidth = 1920;
    int drawableHeight = 1080;
    float pixelScale = 1.0f;
    // Frames per second of the display the window is on; 0 when the system does not say.
    int refreshRate = 60;
    bool focused = true;
    // The app is in the background (a minimised window): the game pauses until it is back.
    bool paused = false;
    // The user closed the window or the system asked the app to end.
    bool quitRequested = false;
};

} // namespace engine
