#pragma once

#include "engine/platform/IPlatformBackend.h"

namespace engine {

// The platform without a window: a fixed drawable size that tests may change, focus and pause scripted by code.
// What is set between two frames shows in the next frame's pump.
class NullPlatform : public IPlatformBackend {
public:
    void SetDrawableSize(int width, int height);
    void SetPixelScale(float scale);
    void SetRefreshRate(int framesPerSecond) { state.refreshRate = framesPerSecond; }
    void SetFocused(bool focused) { state.focused = focused; }
    void SetPaused(bool paused) { state.paused = paused; }
    void RequestQuit() { state.quitRequested = true; }

    bool VSync() const { return vsync; }
    int SleepTimeout() const { return sleepTimeout; }

    void PumpEvents(PlatformState& next) override { next = state; }
    void SetVSync(bool enabled) override { vsync = enabled; }
    void SetSleepTimeout(int seconds) override { sleepTimeout = seconds; }

private:
    PlatformState state;
    bool vsync = true;
    int sleepTimeout = 0;
};

} // namespace engine
