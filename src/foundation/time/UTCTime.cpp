#include "foundation/time/UTCTime.h"

#include <chrono>

namespace {
std::int64_t DeviceUnixTime() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}
} // namespace

std::int64_t UTCTime::Time() {
    if (_time == 0) {
        _time = DeviceUnixTime();
    }
    return _time;
}

void UTCTime::SetTime(std::int64_t seconds) { _time = seconds; }

bool UTCTime::IsLocalTime() { return isLocalTime; }
