/*
 * Checks the time conversions of TimeUtil: epoch shifts, local and UTC dates to Unix stamps,
 * seconds to milliseconds, and the named spans. Local dates depend on the process-wide zone in
 * Culture, so those checks run inside a block whose guard object sets the zone and clears it at
 * the end. Stamps are in whole seconds, and several cases exist only to fix how fractions are
 * rounded.
 */
#include "foundation/utils/TimeUtil.h"
#include "engine/device/Culture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

using namespace std::chrono;
using OstrelLib::Utils::TimeUtil;

namespace {

// Runs a check with the game's time zone set, and goes back to the device's after.
class ScopedTimeZone {
public:
    // A zone name that is not accepted is reported here, since the checks after it would otherwise
    // run in the wrong zone.
    explicit ScopedTimeZone(const char* zone) { EXPECT_TRUE(engine::Culture::SetTimeZone(zone)); }
    ~ScopedTimeZone() { engine::Culture::SetTimeZone(std::nullopt); }
    // A copy's destructor would clear the zone while the first guard is still in use.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
};

TEST(TimeUtil, EpochConversions) {
    // The input is in milliseconds and counts from 2208988800 seconds before the Unix epoch, so 0
    // gives that number negated.
    EXPECT_EQ(TimeUtil::CreateUTCTime(0), -2208988800LL);
    EXPECT_EQ(TimeUtil::CreateUTCTime(2208988800LL * 1000), 0);
    // 1.5 seconds goes up to 2 and 2.5 goes down to 2; just above the half, 2.501 goes to 3.
    EXPECT_EQ(TimeUtil::CreateUTCTime(2208988800LL * 1000 + 1500), 2) << "halves round to even";
    EXPECT_EQ(TimeUtil::CreateUTCTime(2208988800LL * 1000 + 2500), 2);
    EXPECT_EQ(TimeUtil::CreateUTCTime(2208988800LL * 1000 + 2501), 3);

    EXPECT_EQ(TimeUtil::Date2UtcTimeStamp(TimeUtil::TIME_START_UTC), 0);
    EXPECT_EQ(TimeUtil::Date2UtcTimeStamp(sys_days{2024y / August / 17} + 12h), 1723896000LL);
    {
        ScopedTimeZone zone("Etc/GMT-2"); // two hours east of UTC
        // Local midnight two hours east of UTC comes 7200 seconds before midnight UTC.
        EXPECT_EQ(TimeUtil::Date2UtcTimeStamp(TimeUtil::TIME_START_LOCAL), -7200);
        EXPECT_EQ(TimeUtil::Date2UtcTimeStamp(local_days{2024y / August / 17} + 12h), 1723896000LL - 7200);
        // 02:00 local is stamp 0, and the extra 0.6 seconds rounds up to 1.
        EXPECT_EQ(TimeUtil::Date2UtcTimeStamp(local_days{1970y / January / 1} + 2h + 600ms), 1);
    }
    {
        ScopedTimeZone zone("Europe/Berlin"); // summer time from the last Sunday of March to that of October
        EXPECT_EQ(TimeUtil::Date2UtcTimeStamp(local_days{2024y / August / 17} + 12h), 1723896000LL - 7200);
        // In winter Berlin is one hour ahead, so noon is 11:00 UTC; in August it is two hours
        // ahead and noon is 10:00 UTC.
        EXPECT_EQ(TimeUtil::Date2UtcTimeStamp(local_days{2024y / December / 1} + 12h), 1733050800LL);
    }
    const auto before = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    const auto stamp = TimeUtil::GetUnixTimeStamp();
    const auto after = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_GE(stamp, before);
    // The extra second allows for a stamp rounded up to the next whole second.
    EXPECT_LE(stamp, after + 1);
}

TEST(TimeUtil, SecondsToMillisecondsTruncateTowardZero) {
    // -0.0015 seconds is -1.5 ms and becomes -1, not -2. Infinities, NaN and values too large for
    // an int, such as 1e9 seconds, all give INT_MIN.
    const std::vector<std::pair<float, int>> cases = {
        {0.0f, 0},
        {2.5f, 2500},
        {-0.0015f, -1},
        {0.0015f, 1},
        {-2.5f, -2500},
        {0.0009f, 0},
        {1e9f, INT_MIN},
        {INFINITY, INT_MIN},
        {-INFINITY, INT_MIN},
        {NAN, INT_MIN},
        {-2147483.648f, INT_MIN},
    };
    for (auto [seconds, expected] : cases) {
        EXPECT_EQ(TimeUtil::ConvertToMS(seconds), expected) << seconds;
    }
}

TEST(TimeUtil, Spans) {
    // Span counts milliseconds, so 1.25 seconds is 1250. ToTimeSpan turns NaN into 0, unlike
    // ConvertToMS.
    const std::vector<std::pair<TimeUtil::Span, long long>> spans = {
        {TimeUtil::MSEC_300_SPAN, 300},    {TimeUtil::MSEC_500_SPAN, 500},      {TimeUtil::SECOND_1_SPAN, 1000},
        {TimeUtil::SECOND_2_SPAN, 2000},   {TimeUtil::SECOND_3_SPAN, 3000},     {TimeUtil::SECOND_4_SPAN, 4000},
        {TimeUtil::SECOND_5_SPAN, 5000},   {TimeUtil::SECOND_6_SPAN, 6000},     {TimeUtil::SECOND_7_SPAN, 7000},
        {TimeUtil::SECOND_8_SPAN, 8000},   {TimeUtil::SECOND_10_SPAN, 10000},   {TimeUtil::SECOND_15_SPAN, 15000},
        {TimeUtil::SECOND_20_SPAN, 20000}, {TimeUtil::SECOND_30_SPAN, 30000},   {TimeUtil::SECOND_60_SPAN, 60000},
        {TimeUtil::SECOND_90_SPAN, 90000}, {TimeUtil::ToTimeSpan(1.25f), 1250}, {TimeUtil::ToTimeSpan(-0.5f), -500},
        {TimeUtil::ToTimeSpan(NAN), 0},
    };
    for (auto [span, ms] : spans) {
        EXPECT_EQ(span.count(), ms);
    }
}

} // namespace
