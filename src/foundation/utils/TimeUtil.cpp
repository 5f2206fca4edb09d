#include "foundation/utils/TimeUtil.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace OstrelLib::Utils {

TimeUtil::Span TimeUtil::ToTimeSpan(float sec) {
    if (!std::isfinite(sec)) {
        return Span::zero();
    }
    return std::chrono::round<Span>(std::chrono::duration<double>(sec));
}

std::int64_t TimeUtil::GetUnixTimeStamp() {
    return Date2UtcTimeStamp(std::chrono::system_clock::now());
}

std::int64_t TimeUtil::CreateUTCTime(std::int64_t milliseconds) {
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
    const auto days = std::chrono::floor<std::chrono::days>(local);
    const std::chrono::year_month_day date{days};
    const std::chrono::hh_mm_ss time{local - days};
    std::tm fields{};
    fields.tm_year = static_cast<int>(date.year()) - 1900;
    fields.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    fields.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    fields.tm_hour = static_cast<int>(time.hours().count());
    fields.tm_min = static_cast<int>(time.minutes().count());
    fields.tm_sec = static_cast<int>(time.seconds().count());
    fields.tm_isdst = -1;
    return std::chrono::sys_seconds{std::chrono::seconds{std::mktime(&fields)}};
}

} // namespace OstrelLib::Utils
