#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// Numbers, durations and dates as the menus and the race HUD show them, in the device's culture and with the unit
// words of the current language; and a few text operations.
class StringUtil {
public:
    using Span = std::chrono::milliseconds;

    static std::string DAY();
    static std::string DAY_LONG();
    static std::string HOUR();
    static std::string HOUR_LONG();
    static std::string MIN();
    static std::string MIN_LONG();
    static std::string SEC();
    static std::string SEC_LONG();
    static std::string JUST_NOW();
    static std::string time_ag_format();
    static std::string TOTAL_SECONDS_FORMAT();

    static std::string ToPts(int points);
    static std::string ToCurrency(std::int64_t value);
    static std::string ToPercent(int percent);
    static std::string ToFloatDistance(float distance);
    static std::string ToMeterLength(int distance);
    // 1 to 3 by their own words; any other rank "#12", or the language's own form in English.
    static std::string ToRank(int rank);
    // Whole seconds, at least 1, in the "Format.Sec" text.
    static std::string ToTotalSecondsFromMS(int ms);

    // "mm:ss.fff"; "--:--.---" for no time (0 or less). Hours are not shown.
    static std::string ToLapTime(float time);
    static std::string ToLapTime(int timeMs);
    static std::string ToWatchTime(float seconds);
    static std::string ToWatchTime(std::int64_t seconds);
    static std::string ToStopWatchTime(float seconds);
    static std::string ToStopWatchTime(int milliseconds);
    static std::string ToStopWatchTimeWithUnit(int milliseconds);
    static std::string ToStopWatchTimeWithUnit(float seconds);
    static std::string ToStringTimeFromMS(std::int64_t milliseconds, bool longSuffix);
    static std::string ToStringTimeFromSec(std::int64_t seconds, bool longSuffix);
    static std::string ToTimeAgo(std::int64_t unixTimestamp);
    static std::string GetTimeAgoString(Span difference);
    // The local date and time of a Unix time; "Common.Never" for 0.
    static std::string ToDateWithClock(std::int64_t time);
    // The local date of a Unix time in the culture's short form (en-US when that fails); "Common.Never" for 0.
    static std::string ToDateStr(std::int64_t time);

    static bool IsNullOrEmpty(const std::string& text) { return text.empty(); }
    static bool IsNotNullOrEmpty(const std::string& text) { return !text.empty(); }
    // Lower case by the culture's rules, then each ASCII letter that starts a word upper-cased.
    static std::string UpFirst(const std::string& text);
    // The first character upper-cased, the rest unchanged.
    static std::string UpperFirst(const std::string& text);
    // Replaces every occurrence of `find`, taken literally, by `replace`, also taken literally; with
    // `matchWholeWord` only occurrences that are whole words.
    static std::string SafeReplace(const std::string& input, const std::string& find, const std::string& replace,
                                   bool matchWholeWord);
    // Removes `length` characters (bytes of UTF-8) at `index` and inserts the substitute there.
    static std::string SubStr(const std::string& text, int index, int length, const std::string& substitute);
    // Puts a non-empty text on the system clipboard.
    static void Copy(const std::string& text);

    // Spans of seconds given as a float are rounded to whole milliseconds, halves away from zero.
    static Span FromSeconds(float seconds);
};
