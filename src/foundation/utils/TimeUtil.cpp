/*
 * Converts float seconds to milliseconds and clock readings to Unix seconds; both timestamp
 * functions end in Date2UtcTimeStamp, so they share its rounding.
 */
#include "foundation/utils/TimeUtil.h"

#include "engine/device/Culture.h"

#include <cmath>
#include <limits>

namespace OstrelLib::Utils {

TimeUtil::Span TimeUtil::ToTimeSpan(float sec) {
    if (!std::isfinite(sec)) {
        return Span::zero();
    }
    // Halves go to the even millisecond: 0.0625 s is 62.5 ms and gives 62.
    return std::chrono::round<Span>(std::chrono::duration<double>(sec));
}

std::int64_t TimeUtil::GetUnixTimeStamp() {
    return Date2UtcTimeStamp(std::chrono::system_clock::now());
}

std::int64_t TimeUtil::CreateUTCTime(std::int64_t milliseconds) {
    // 2208988800000 ms after 1900 is the start of 1970, so that input gives 0.
    return Date2UtcTimeStamp(TIME_START_UTC2 + std::chrono::milliseconds(milliseconds));
}

int TimeUtil::ConvertToMS(float time) {
    if (time == 0.0f) {
        return 0;
    }
    const float ms = time * 1000.0f;
    // The float range that truncates into 32 bits; everything else is the processor's "integer indefinite".
    if (!(ms > -2147483904.0f && ms < 2147483648.0f)) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(ms);
}

std::chrono::sys_seconds TimeUtil::LocalToUtc(std::chrono::local_seconds local) {
    // Passes on the seconds the local clock shows since 1970.
    return std::chrono::sys_seconds{
        std::chrono::seconds{engine::Culture::UnixTimeOfWallClock((local - TIME_START_LOCAL).count())}};
}

} // namespace OstrelLib::Utils
