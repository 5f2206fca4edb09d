#pragma once

#include <chrono>
#include <cstdint>

namespace OstrelLib::Utils {

// Epoch conversions, fixed time spans and seconds to milliseconds. A UTC date is a std::chrono::sys_time, a date in
// the device's local time a std::chrono::local_time.
class TimeUtil {
public:
    using Span = std::chrono::milliseconds;

    static constexpr std::chrono::sys_seconds TIME_START_UTC{
        std::chrono::sys_days{std::chrono::year{1970} / std::chrono::January / 1}};
    // The network time protocol's epoch.
    static constexpr std::chrono::sys_seconds TIME_START_UTC2{
        std::chrono::sys_days{std::chrono::year{1900} / std::chrono::January / 1}};
    static constexpr std::chrono::local_seconds TIME_START_LOCAL{
        std::chrono::local_days{std::chrono::year{1970} / std::chrono::January / 1}};

    static constexpr Span MSEC_300_SPAN{300};
    static constexpr Span MSEC_500_SPAN{500};
    static constexpr Span SECOND_1_SPAN = std::chrono::seconds{1};
    static constexpr Span SECOND_2_SPAN = std::chrono::seconds{2};
    static constexpr Span SECOND_3_SPAN = std::chrono::seconds{3};
    static constexpr Span SECOND_4_SPAN = std::chrono::seconds{4};
    static constexpr Span SECOND_5_SPAN = std::chrono::seconds{5};
    static constexpr Span SECOND_6_SPAN = std::chrono::seconds{6};
    static constexpr Span SECOND_7_SPAN = std::chrono::seconds{7};
    static constexpr Span SECOND_8_SPAN = std::chrono::seconds{8};
    static constexpr Span SECOND_10_SPAN = std::chrono::seconds{10};
    static constexpr Span SECOND_15_SPAN = std::chrono::seconds{15};
    static constexpr Span SECOND_20_SPAN = std::chrono::seconds{20};
    static constexpr Span SECOND_30_SPAN = std::chrono::seconds{30};
    static constexpr Span SECOND_60_SPAN = std::chrono::seconds{60};
    static constexpr Span SECOND_90_SPAN = std::chrono::seconds{90};

    // To the nearest millisecond; zero for a value that is not finite.
    static Span ToTimeSpan(float sec);

    // Unix seconds, rounded to the nearest second (halves to even).
    template <typename Duration> static std::int64_t Date2UtcTimeStamp(std::chrono::sys_time<Duration> dt) {
        return std::chrono::round<std::chrono::seconds>(dt - TIME_START_UTC).count();
    }
    template <typename Duration> static std::int64_t Date2UtcTimeStamp(std::chrono::local_time<Duration> dt) {
        const auto whole = std::chrono::floor<std::chrono::seconds>(dt);
        return Date2UtcTimeStamp(LocalToUtc(whole) + (dt - whole));
    }
    static std::int64_t GetUnixTimeStamp();
    // Milliseconds since 1900-01-01 UTC to Unix seconds.
    static std::int64_t CreateUTCTime(std::int64_t milliseconds);

    // Whole milliseconds, truncated toward zero; a value beyond the 32-bit range (infinities and NaN included)
    // gives the smallest 32-bit integer.
    static int ConvertToMS(float time);

private:
    static std::chrono::sys_seconds LocalToUtc(std::chrono::local_seconds local);
};

} // namespace OstrelLib::Utils
