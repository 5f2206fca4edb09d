#pragma once

#include "engine/platform/IPlatformBackend.h"
#include "engine/platform/PlatformState.h"

#include <memory>

namespace engine {

// The window as the engine sees it. The back end is pumped at the start of every frame, before input; focus, pause
// and quit go on to Application's handlers, the size to Screen. Settings are kept here and handed to every back end
// that is set, so a window opened later starts with them.
class Platform {
public:
    // The window from the next frame on; null means the null platform.
    static void SetBackend(std::shared_ptr<IPlatformBackend> backend);
    static IPlatformBackend& Backend();

    static const PlatformState& State();

    static bool VSync();
    static void SetVSync(bool enabled);
    // Seconds, SleepTimeout::NeverSleep or SleepTimeout::SystemSetting (the start value).
    static int SleepTimeout();
    static void SetSleepTimeout(int seconds);

    // Pumps the back end now; the frame loop does it once a frame.
    static void PumpEvents();

private:
    friend class Engine;
    static void Install();
    static void Reset();
};

} // namespace engine
