#pragma once

namespace engine {

// The screen (the window's drawable area, on a desktop) in pixels, as the platform last reported it.
class Screen {
public:
    static int Width();
    static int Height();
    // Drawable pixels per window point: 1 on an ordinary screen, more on a high-density one.
    static float PixelScale();
    // Frames per second of the display; 0 when unknown.
    static int RefreshRate();

    // Seconds of no input before the screen may sleep; SleepTimeout::NeverSleep or SleepTimeout::SystemSetting.
    static int SleepTimeout();
    static void SetSleepTimeout(int seconds);
};

} // namespace engine
