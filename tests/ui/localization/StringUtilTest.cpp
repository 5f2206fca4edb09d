/*
 * Pins down the exact texts that the formatting helpers produce for times, ranks, numbers, dates
 * and replacements, and which of two scores counts as the best. The expected texts depend on three
 * separate settings: the language table supplies words and patterns, the culture supplies
 * separators and date order, and the time zone decides the calendar day. The fixture fixes the
 * table and the zone, and single tests switch language or culture to show that each has its own
 * effect. The last tests need none of these and run without the fixture.
 */
#include "ui/localization/StringUtil.h"

#include "data/records/ScoreType.h"
#include "foundation/utils/TimeUtil.h"
#include "ui/localization/LocalizationTest.h"
#include "ui/localization/Utils.h"

#include <gtest/gtest.h>

namespace {

using Module::Localization::Manager;

// Both languages are listed, and the tests begin in EN. The DE table holds rank texts alone, so
// the time tests rely on the EN rows.
class StringUtilTest : public testing_support::LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        UseContent({"DE", "EN"});
        const Rows shared = {{"DayShort", "d"},        {"DayLong", "days"},
                             {"HourShort", "h"},       {"HourLong", "hours"},
                             {"MinShort", "m"},        {"MinLong", "minutes"},
                             {"SecShort", "s"},        {"SecLong", "seconds"},
                             {"JustNow", "just now"},  {"TimeAgoFormat", "{0} ago"},
                             {"Format.Sec", "{0} s"},  {"Format.StopWatch_Short", "{0}.{1:D3} s"},
                             {"Rank1", "1st"},         {"Rank2", "2nd"},
                             {"Rank3", "3rd"},         {"Format.Rank", "{0}th"},
                             {"Common.Never", "Never"}};
        WriteTable("EN", shared);
        WriteTable("DE", {{"Rank2", "2."}, {"Format.Rank", "{0}."}});
        // Dates are formatted in this zone, so the expected days do not depend on the machine.
        // TearDown lifts the override again.
        ASSERT_TRUE(engine::Culture::SetTimeZone("UTC"));
    }
    void TearDown() override {
        engine::Culture::SetTimeZone(std::nullopt);
        LocalizationTest::TearDown();
    }
};

// A float is taken as seconds and an integer as milliseconds, so 65.4321f and 90500 are both
// around a minute. Zero and negative times give the placeholder. Hours are dropped: 3725.5 s is 1
// h 2 min 5.5 s and shows as 02:05.500.
TEST_F(StringUtilTest, LapTimes) {
    EXPECT_EQ(StringUtil::ToLapTime(0.0f), "--:--.---");
    EXPECT_EQ(StringUtil::ToLapTime(-5), "--:--.---");
    EXPECT_EQ(StringUtil::ToLapTime(65.4321f), "01:05.432");
    EXPECT_EQ(StringUtil::ToLapTime(90500), "01:30.500");
    EXPECT_EQ(StringUtil::ToLapTime(3725.5f), "02:05.500");
}

// The argument type picks the overload, hence the explicit std::int64_t and the two different
// placeholders for zero. The hour field appears from 3600 s on, and past a day just the whole days
// remain: 25 hours give "1 days".
TEST_F(StringUtilTest, WatchTimes) {
    EXPECT_EQ(StringUtil::ToWatchTime(0.0f), "--:--");
    EXPECT_EQ(StringUtil::ToWatchTime(std::int64_t{0}), "--:--:--");
    EXPECT_EQ(StringUtil::ToWatchTime(std::int64_t{59}), "00:59");
    EXPECT_EQ(StringUtil::ToWatchTime(std::int64_t{61}), "01:01");
    EXPECT_EQ(StringUtil::ToWatchTime(std::int64_t{3600}), "01:00:00");
    EXPECT_EQ(StringUtil::ToWatchTime(std::int64_t{25 * 3600}), "1 days");
}

// Minutes appear from 60 s on, and unlike a lap time, zero is shown as a real time. The unit
// variant uses Format.StopWatch_Short below a minute: 7005 ms splits into 7 and 5, and D3 pads the
// 5 to 005.
TEST_F(StringUtilTest, StopWatchTimes) {
    EXPECT_EQ(StringUtil::ToStopWatchTime(59.9f), "59.900");
    EXPECT_EQ(StringUtil::ToStopWatchTime(61.25f), "01:01.250");
    EXPECT_EQ(StringUtil::ToStopWatchTime(7250), "07.250");
    EXPECT_EQ(StringUtil::ToStopWatchTime(0), "00.000");
    EXPECT_EQ(StringUtil::ToStopWatchTimeWithUnit(61.25f), "01:01.250");
    EXPECT_EQ(StringUtil::ToStopWatchTimeWithUnit(61250), "01:01.250");
    EXPECT_EQ(StringUtil::ToStopWatchTimeWithUnit(7005), "7.005 s");
}

// The flag selects the long unit words. Output starts at the largest unit that is not zero and
// keeps the smaller ones even when they are zero, as in 3601 = 1 h 0 m 1 s. Milliseconds are cut
// to whole seconds, so 400 gives 0s.
TEST_F(StringUtilTest, UnitTimes) {
    EXPECT_EQ(StringUtil::ToStringTimeFromSec(0, false), "0s");
    EXPECT_EQ(StringUtil::ToStringTimeFromSec(3601, false), "01h 00m 01s");
    EXPECT_EQ(StringUtil::ToStringTimeFromSec(90061, false), "01d 01h 01m 01s");
    EXPECT_EQ(StringUtil::ToStringTimeFromSec(75, true), "01minutes 15seconds");
    EXPECT_EQ(StringUtil::ToStringTimeFromMS(9000, false), "09s");
    EXPECT_EQ(StringUtil::ToStringTimeFromMS(400, false), "0s");
}

TEST_F(StringUtilTest, TimeAgo) {
    // The chosen distances leave room for a second to pass during the test: 7201 s is still 2
    // hours.
    const std::int64_t now = OstrelLib::Utils::TimeUtil::GetUnixTimeStamp();
    EXPECT_EQ(StringUtil::ToTimeAgo(now - 30), "just now");
    EXPECT_EQ(StringUtil::ToTimeAgo(now - 7200), "2 hours ago");
    EXPECT_EQ(StringUtil::GetTimeAgoString(std::chrono::minutes(1)), "1 minutes ago");
    // Just the largest unit is kept and rounded down: 50 hours are 2 days and 2 hours.
    EXPECT_EQ(StringUtil::GetTimeAgoString(std::chrono::hours(50)), "2 days ago");
}

TEST_F(StringUtilTest, RanksAndSeconds) {
    // Rank 2 has a text of its own, while 12 goes through Format.Rank.
    EXPECT_EQ(StringUtil::ToRank(2), "2nd");
    EXPECT_EQ(StringUtil::ToRank(12), "12th");
    EXPECT_EQ(StringUtil::ToTotalSecondsFromMS(0), "1 s");
    // Less than a second is raised to 1, and longer times are cut, so 2999 ms gives 2.
    EXPECT_EQ(StringUtil::ToTotalSecondsFromMS(400), "1 s");
    EXPECT_EQ(StringUtil::ToTotalSecondsFromMS(2999), "2 s");

    Manager::SetLanguage("DE");
    EXPECT_EQ(StringUtil::ToRank(2), "2.");
    // In DE a rank without its own text gets a number sign, although the DE table has a
    // Format.Rank row.
    EXPECT_EQ(StringUtil::ToRank(12), "#12");
}

TEST_F(StringUtilTest, NumbersFollowTheDevicesCulture) {
    EXPECT_EQ(StringUtil::ToCurrency(1234567), "1,234,567");
    EXPECT_EQ(StringUtil::ToMeterLength(1500), "1,500 M");
    // 2.25 is exact in binary, so this shows that a half is rounded up to 2.3 and not to the even
    // digit.
    EXPECT_EQ(StringUtil::ToFloatDistance(2.25f), "2.3");
    EXPECT_EQ(StringUtil::ToPts(40), "40 PTS");
    EXPECT_EQ(StringUtil::ToPercent(57), "57%");

    // The language stays EN here; the separators change with the culture alone.
    engine::Culture::SetCurrent("de-DE");
    EXPECT_EQ(StringUtil::ToCurrency(1234567), "1.234.567");
    EXPECT_EQ(StringUtil::ToFloatDistance(2.25f), "2,3");
}

TEST_F(StringUtilTest, DatesInTheDevicesCulture) {
    constexpr std::int64_t time = 1798324200; // 2026-12-26 22:30 UTC
    // Zero stands for no date and gives the Common.Never text.
    EXPECT_EQ(StringUtil::ToDateStr(0), "Never");
    EXPECT_EQ(StringUtil::ToDateWithClock(0), "Never");
    // The late hour makes the zone matter: two hours east of UTC this moment already falls on the
    // 27th.
    EXPECT_EQ(StringUtil::ToDateStr(time), "12/26/2026");
    engine::Culture::SetCurrent("de-DE");
    EXPECT_EQ(StringUtil::ToDateStr(time), "26.12.2026");
    EXPECT_EQ(StringUtil::ToDateWithClock(time), "26.12.2026, 22:30:00");
    engine::Culture::SetCurrent("tr-TR");
    EXPECT_EQ(StringUtil::ToDateStr(time), "26.12.2026");
}

// UpFirst capitalises each word and lowers the rest, but leaves a first letter such as ç as it is.
// UpperFirst changes the first letter alone, accented ones included.
TEST_F(StringUtilTest, Capitals) {
    EXPECT_EQ(StringUtil::UpFirst("hELLO wORLD"), "Hello World");
    EXPECT_EQ(StringUtil::UpFirst("çay time"), "çay Time");
    EXPECT_EQ(StringUtil::UpFirst(""), "");
    EXPECT_EQ(StringUtil::UpperFirst("élan vital"), "Élan vital");
    EXPECT_EQ(StringUtil::UpperFirst(""), "");
}

struct ReplaceCase {
    const char* input;
    const char* find;
    const char* replace;
    bool wholeWord;
    const char* result;

    // GoogleTest finds this by argument lookup and names a failing case by its input text instead
    // of dumping the bytes of the struct.
    friend void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << '"' << c.input << '"'; }
};

class SafeReplace : public testing::TestWithParam<ReplaceCase> {};

TEST_P(SafeReplace, TakesTheSearchTextLiterally) {
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(StringUtil::SafeReplace(c.input, c.find, c.replace, c.wholeWord), c.result);
}

// The dot must not match the b of abc, and brackets and dollar signs carry no pattern meaning in
// either the search or the replacement text. The ağ inside Çağrı is not a whole word, so word
// limits must recognise letters beyond ASCII. Matches are taken from the left without overlap: aaa
// gives b for the first two letters and keeps the last a. An empty search text changes nothing.
INSTANTIATE_TEST_SUITE_P(Cases, SafeReplace,
                         testing::Values(ReplaceCase{"bad word, badword", "bad", "***", true, "*** word, badword"},
                                         ReplaceCase{"bad word, badword", "bad", "***", false, "*** word, ***word"},
                                         ReplaceCase{"a.c abc a.c", "a.c", "x", true, "x abc x"},
                                         ReplaceCase{"(1+1) is 2", "(1+1)", "two", false, "two is 2"},
                                         ReplaceCase{"price $5", "$5", "$$5 $&", false, "price $$5 $&"},
                                         ReplaceCase{"Çağrı ağ", "ağ", "net", true, "Çağrı net"},
                                         ReplaceCase{"aaa", "aa", "b", false, "ba"},
                                         ReplaceCase{"text", "", "x", false, "text"}));

// The arguments are start, length and replacement. A range past the end is not shortened: 3 + 9
// exceeds the 5 letters of Hello, so the text stays as it was.
TEST(SubStr, SplicesInsideTheTextAndLeavesItWhenOutside) {
    EXPECT_EQ(StringUtil::SubStr("Hello World", 6, 5, "There"), "Hello There");
    EXPECT_EQ(StringUtil::SubStr("Hello", 3, 9, "x"), "Hello");
}

TEST(GetMaxScore, ZeroIsNoneDriftTakesTheLargerTheRestTheSmaller) {
    EXPECT_EQ(Utils::GetMaxScore(ScoreType::Drift, 0, 500), 500);
    EXPECT_EQ(Utils::GetMaxScore(ScoreType::Drift, 300, 500), 500);
    EXPECT_EQ(Utils::GetMaxScore(ScoreType::Time, 61000, 59000), 59000);
    EXPECT_EQ(Utils::GetMaxScore(ScoreType::Rank, 3, 0), 3);
    EXPECT_EQ(Utils::GetMaxScore(ScoreType::Rank, 4, 4), 4);
}

} // namespace
