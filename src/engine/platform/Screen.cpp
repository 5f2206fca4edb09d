/*
 * Answers from the state Platform stored at its last pump rather than from the window; the sleep
 * time-out is a setting passed through to Platform.
 */
#include "engine/platform/Screen.h"

#include "engine/platform/Platform.h"

namespace engine {

int Screen::Width() {
    return Platform::State().drawableWidth;
}

int Screen::Height() {
    return Platform::State().drawableHeight;
}

float Screen::PixelScale() {
    return Platform::State().pixelScale;
}

int Screen::RefreshRate() {
    return Platform::State().refreshRate;
}

int Screen::SleepTimeout() {
    return Platform::SleepTimeout();
}

void Screen::SetSleepTimeout(int seconds) {
    Platform::SetSleepTimeout(seconds);
}

} // namespace engine
