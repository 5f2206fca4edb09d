#pragma once

namespace engine {

// Values of the screen's sleep time-out besides a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

} // namespace engine
