#include "engine/platform/Platform.h"

#include "engine/device/Application.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/SleepTimeout.h"
#include "engine/time/FrameLoop.h"

#include <utility>

namespace engine {

namespace {

struct PlatformData {
    std::shared_ptr<IPlatformBackend> backend = std::make_shared<NullPlatform>();
    PlatformState state;
    bool vsync = true;
    int sleepTimeout = SleepTimeout::SystemSetting;
};

PlatformData platform;

void ApplySettings(IPlatformBackend& backend) {
    backend.SetVSync(platform.vsync);
    backend.SetSleepTimeout(platform.sleepTimeout);
}

} // namespace

void Platform::Install() {
    // Before input, so a frame's input is read against the window's size of that frame.
    FrameLoop::Subscribe(FrameStage::EarlyUpdate, PumpEvents, FrameOrder::InputPoll);
}

void Platform::Reset() {
    platform = PlatformData{};
    ApplySettings(*platform.backend);
}

void Platform::SetBackend(std::shared_ptr<IPlatformBackend> backend) {
    platform.backend = backend ? std::move(backend) : std::make_shared<NullPlatform>();
    ApplySettings(*platform.backend);
}

IPlatformBackend& Platform::Backend() {
    return *platform.backend;
}

const PlatformState& Platform::State() {
    return platform.state;
}

bool Platform::VSync() {
    return platform.vsync;
}

void Platform::SetVSync(bool enabled) {
    platform.vsync = enabled;
    platform.backend->SetVSync(enabled);
}

int Platform::SleepTimeout() {
    return platform.sleepTimeout;
}

void Platform::SetSleepTimeout(int seconds) {
    platform.sleepTimeout = seconds;
    platform.backend->SetSleepTimeout(seconds);
}

void Platform::PumpEvents() {
    PlatformState next = platform.state;
    next.quitRequested = false;
    platform.backend->PumpEvents(next);
    // A back end may report nonsense while a window is being resized; the last good size stays.
    if (next.drawableWidth < 1 || next.drawableHeight < 1) {
        next.drawableWidth = platform.state.drawableWidth;
        next.drawableHeight = platform.state.drawableHeight;
    }
    if (!(next.pixelScale > 0.0f)) {
        next.pixelScale = platform.state.pixelScale;
    }
    // Only changes are passed on, so a pause raised by other code is not undone by a window that saw none.
    const PlatformState previous = std::exchange(platform.state, next);
    if (next.focused != previous.focused) {
        Application::RaiseFocus(next.focused);
    }
    if (next.paused != previous.paused) {
        Application::RaisePause(next.paused);
    }
    if (next.quitRequested) {
        Application::Quit();
    }
}

} // namespace engine
