#pragma once

#include "engine/core/Component.h"

#include <cstdint>

// The game clock: whole seconds since 1970-01-01 UTC, read by every timer of the game.
class UTCTime : public engine::Component {
public:
    // The current game time; before any synchronisation it starts from the device clock.
    static std::int64_t Time();
    static void SetTime(std::int64_t seconds);
    static std::int64_t TimeMS() { return Time() * 1000; }
    static bool IsPassTime(std::int64_t time, int passSeconds) { return Time() - time >= passSeconds; }
    static bool IsPassTimeMS(std::int64_t timeMs, std::int64_t ms) { return TimeMS() - timeMs >= ms; }
    // True while the value comes from the device clock rather than network time.
    static bool IsLocalTime();

private:
    static inline std::int64_t _time = 0;
    static inline bool isLocalTime = false;
};
