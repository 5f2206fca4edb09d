/*
 * Turns numbers, durations and dates into display texts and offers a few text edits. The public
 * time methods convert seconds or milliseconds into a millisecond span, which PartsOf() splits and
 * one of the file's own formatters lays out. Unit names and some patterns come from Strings and so
 * follow the current language. The text edits work on UTF-8 bytes, with DecodeAt() and the helpers
 * built on it finding whole characters and word borders. Nothing is kept between calls.
 */
#include "ui/localization/StringUtil.h"

#include "engine/core/Log.h"
#include "engine/device/Clipboard.h"
#include "engine/device/Culture.h"
#include "foundation/utils/TimeUtil.h"
#include "ui/localization/Manager.h"
#include "ui/localization/Strings.h"

#include <cmath>

namespace {

using Span = StringUtil::Span;

// The parts of a span as a clock shows them.
struct Parts {
    std::int64_t days;
    std::int64_t hours;
    std::int64_t minutes;
    std::int64_t seconds;
    std::int64_t milliseconds;
};

Parts PartsOf(Span span) {
    const std::int64_t ms = span.count();
    // Each unit is what remains after the larger ones, except the days, which have no upper limit.
    // 90,061,001 ms gives 1 day, 1 hour, 1 minute, 1 second and 1 ms: 90,061,001 / 3,600,000 is
    // 25, and 25 % 24 is 1.
    return {ms / 86'400'000, ms / 3'600'000 % 24, ms / 60'000 % 60, ms / 1000 % 60, ms % 1000};
}

std::string Fill(const std::string& format, const std::vector<Strings::Argument>& values) {
    return Strings::Format(format, values);
}

std::string LapTime(Span span) {
    // Zero or less means there is no lap to show, so dashes stand in for the digits. 83,456 ms
    // becomes "01:23.456".
    if (span.count() <= 0) {
        return "--:--.---";
    }
    const Parts parts = PartsOf(span);
    return Fill("{0:D2}:{1:D2}.{2:D3}", {parts.minutes, parts.seconds, parts.milliseconds});
}

// The largest unit present picks the layout: 3,725 s gives "01:02:05", 65 s gives "01:05" and 7 s
// gives "00:07". From one day on only the number of days is shown. A span under one second has no
// part to show and yields dashes.
std::string WatchTime(Span span) {
    const Parts parts = PartsOf(span);
    if (parts.days > 0) {
        return Fill("{0} {1}", {parts.days, StringUtil::DAY_LONG()});
    }
    if (parts.hours > 0) {
        return Fill("{0:D2}:{1:D2}:{2:D2}", {parts.hours, parts.minutes, parts.seconds});
    }
    if (parts.minutes > 0) {
        return Fill("{0:D2}:{1:D2}", {parts.minutes, parts.seconds});
    }
    if (parts.seconds > 0) {
        return Fill("00:{0:D2}", {parts.seconds});
    }
    return "--:--";
}

std::string StopWatchTime(Span span) {
    const Parts parts = PartsOf(span);
    // With a minutes part the lap layout takes over: 12,345 ms shows as "12.345", 65,000 ms as
    // "01:05.000".
    if (parts.minutes > 0) {
        return LapTime(span);
    }
    return Fill("{0:D2}.{1:D3}", {parts.seconds, parts.milliseconds});
}

std::string StopWatchTimeWithUnit(Span span) {
    const Parts parts = PartsOf(span);
    if (parts.minutes > 0) {
        return LapTime(span);
    }
    return Strings::LocalizeFormat("Format.StopWatch_Short", parts.seconds, parts.milliseconds);
}

// Starts at the largest unit present and keeps the smaller ones even when they are zero, so 3,600
// s shows 01 hours, 00 minutes and 00 seconds, each with its suffix. The four suffixes are looked
// up before the layout is chosen, so their keys are read even when unused.
std::string UnitTime(Span span, bool longSuffix) {
    const Parts parts = PartsOf(span);
    const std::string day = longSuffix ? StringUtil::DAY_LONG() : StringUtil::DAY();
    const std::string hour = longSuffix ? StringUtil::HOUR_LONG() : StringUtil::HOUR();
    const std::string minute = longSuffix ? StringUtil::MIN_LONG() : StringUtil::MIN();
    const std::string second = longSuffix ? StringUtil::SEC_LONG() : StringUtil::SEC();
    if (parts.days > 0) {
        return Fill("{0:D2}{1} {2:D2}{3} {4:D2}{5} {6:D2}{7}",
                    {parts.days, day, parts.hours, hour, parts.minutes, minute, parts.seconds, second});
    }
    if (parts.hours > 0) {
        return Fill("{0:D2}{1} {2:D2}{3} {4:D2}{5}", {parts.hours, hour, parts.minutes, minute, parts.seconds, second});
    }
    if (parts.minutes > 0) {
        return Fill("{0:D2}{1} {2:D2}{3}", {parts.minutes, minute, parts.seconds, second});
    }
    if (parts.seconds > 0) {
        return Fill("{0:D2}{1}", {parts.seconds, second});
    }
    return "0s";
}

// UTF-8 code points of a text with their byte offsets; an invalid byte stands for itself.
struct CodePoint {
    char32_t value;
    std::size_t offset;
    std::size_t length;
};

// `offset` must lie inside the text. The lead byte's high bits give the length; a stray, cut off
// or malformed sequence yields the single byte with length 1, so callers can always advance.
CodePoint DecodeAt(const std::string& text, std::size_t offset) {
    const auto lead = static_cast<unsigned char>(text[offset]);
    const std::size_t length = lead < 0x80         ? 1
                               : lead >> 5 == 0x6  ? 2
                               : lead >> 4 == 0xE  ? 3
                               : lead >> 3 == 0x1E ? 4
                                                   : 1;
    if (length == 1 || offset + length > text.size()) {
        return {lead, offset, 1};
    }
    // The mask keeps the lead byte's payload and each following byte adds six bits. For C3 A9 the
    // length is 2: C3 & 1F is 3, and 3 << 6 | 29 is E9, the letter é.
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[offset + i]);
        if ((next & 0xC0) != 0x80) {
            return {lead, offset, 1};
        }
        value = value << 6 | (next & 0x3F);
    }
    return {value, offset, length};
}

// The code point that ends just before `offset`, if any.
std::optional<char32_t> CodePointBefore(const std::string& text, std::size_t offset) {
    if (offset == 0) {
        return std::nullopt;
    }
    std::size_t start = offset - 1;
    // Steps back over continuation bytes, to at most four bytes before `offset`, the longest
    // sequence.
    while (start > 0 && offset - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    const CodePoint point = DecodeAt(text, start);
    // The decoded sequence must end exactly at `offset`; otherwise the last byte was not part of
    // it and stands for itself.
    return point.offset + point.length == offset ? point.value : static_cast<unsigned char>(text[offset - 1]);
}

bool IsWordAt(const std::string& text, std::size_t offset) {
    return offset < text.size() && engine::Culture::IsWordCharacter(DecodeAt(text, offset).value);
}

bool IsWordBefore(const std::string& text, std::size_t offset) {
    const std::optional<char32_t> before = CodePointBefore(text, offset);
    return before && engine::Culture::IsWordCharacter(*before);
}

// A regular expression's \b: a word character on exactly one side.
bool IsWordBoundary(const std::string& text, std::size_t offset) {
    // Start and end of the text count as non-word, so a word touching either end still has its
    // boundary there.
    return IsWordBefore(text, offset) != IsWordAt(text, offset);
}

} // namespace

std::string StringUtil::DAY() {
    return Strings::Localize("DayShort");
}
std::string StringUtil::DAY_LONG() {
    return Strings::Localize("DayLong");
}
std::string StringUtil::HOUR() {
    return Strings::Localize("HourShort");
}
std::string StringUtil::HOUR_LONG() {
    return Strings::Localize("HourLong");
}
std::string StringUtil::MIN() {
    return Strings::Localize("MinShort");
}
std::string StringUtil::MIN_LONG() {
    return Strings::Localize("MinLong");
}
std::string StringUtil::SEC() {
    return Strings::Localize("SecShort");
}
std::string StringUtil::SEC_LONG() {
    return Strings::Localize("SecLong");
}
std::string StringUtil::JUST_NOW() {
    return Strings::Localize("JustNow");
}
std::string StringUtil::time_ag_format() {
    return Strings::Localize("TimeAgoFormat");
}
std::string StringUtil::TOTAL_SECONDS_FORMAT() {
    return Strings::Localize("Format.Sec");
}

std::string StringUtil::ToPts(int points) {
    return Fill("{0} PTS", {points});
}

std::string StringUtil::ToCurrency(std::int64_t value) {
    return Fill("{0:N0}", {value});
}

std::string StringUtil::ToPercent(int percent) {
    return Fill("{0}%", {percent});
}

std::string StringUtil::ToFloatDistance(float distance) {
    return Fill("{0:F1}", {distance});
}

std::string StringUtil::ToMeterLength(int distance) {
    return Fill("{0:N0} M", {distance});
}

std::string StringUtil::ToRank(int rank) {
    // The first three ranks have texts of their own under "Rank1" to "Rank3". Beyond them only
    // English uses the "Format.Rank" pattern; other languages show "#4".
    if (rank >= 1 && rank <= 3) {
        return Strings::Localize("Rank" + std::to_string(rank));
    }
    if (Module::Localization::Manager::Language() == Module::Localization::Manager::defaultLanguage) {
        return Strings::LocalizeFormat("Format.Rank", rank);
    }
    return Fill("#{0}", {rank});
}

std::string StringUtil::ToTotalSecondsFromMS(int ms) {
    // The cast drops the fraction, so 2,500 ms counts as 2. A result of 0 is raised to 1, so 400
    // ms shows as one second.
    const auto seconds = static_cast<int>(static_cast<float>(ms) * 0.001f);
    return Fill(TOTAL_SECONDS_FORMAT(), {seconds == 0 ? 1 : seconds});
}

StringUtil::Span StringUtil::FromSeconds(float seconds) {
    // Rounded, not cut, because floats rarely hit a decimal exactly: 0.7f lies slightly below 0.7
    // and would be cut to 699 ms instead of 700.
    return Span(static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 1000.0)));
}

std::string StringUtil::ToLapTime(float time) {
    return LapTime(FromSeconds(time));
}

std::string StringUtil::ToLapTime(int timeMs) {
    return LapTime(Span(timeMs));
}

std::string StringUtil::ToWatchTime(float seconds) {
    return seconds <= 0 ? "--:--" : WatchTime(FromSeconds(seconds));
}

std::string StringUtil::ToWatchTime(std::int64_t seconds) {
    // Unlike the other int and float pairs, both watch overloads take seconds. This one shows a
    // three-part placeholder for zero or less.
    return seconds <= 0 ? "--:--:--" : WatchTime(std::chrono::seconds(seconds));
}

std::string StringUtil::ToStopWatchTime(float seconds) {
    return StopWatchTime(FromSeconds(seconds));
}

std::string StringUtil::ToStopWatchTime(int milliseconds) {
    return StopWatchTime(Span(milliseconds));
}

std::string StringUtil::ToStopWatchTimeWithUnit(int milliseconds) {
    return StopWatchTimeWithUnit(Span(milliseconds));
}

std::string StringUtil::ToStopWatchTimeWithUnit(float seconds) {
    return StopWatchTimeWithUnit(FromSeconds(seconds));
}

std::string StringUtil::ToStringTimeFromMS(std::int64_t milliseconds, bool longSuffix) {
    // Zero and negative times never reach UnitTime(), which itself returns "0s" for a span under
    // one second.
    return milliseconds <= 0 ? "0s" : UnitTime(Span(milliseconds), longSuffix);
}

std::string StringUtil::ToStringTimeFromSec(std::int64_t seconds, bool longSuffix) {
    return seconds <= 0 ? "0s" : UnitTime(std::chrono::seconds(seconds), longSuffix);
}

std::string StringUtil::ToTimeAgo(std::int64_t unixTimestamp) {
    return GetTimeAgoString(std::chrono::seconds(OstrelLib::Utils::TimeUtil::GetUnixTimeStamp() - unixTimestamp));
}

std::string StringUtil::GetTimeAgoString(Span difference) {
    using std::chrono::duration_cast;
    // A negative difference, from a timestamp ahead of the clock, also ends up here.
    if (difference < std::chrono::minutes(1)) {
        return JUST_NOW();
    }
    std::string amount;
    if (difference < std::chrono::hours(1)) {
        // duration_cast drops the remainder, so 3,599 s is 59 minutes, 7,199 s is 1 hour and
        // 90,000 s is 1 day. The amount is then put into the localized pattern.
        amount = Fill("{0} {1}", {duration_cast<std::chrono::minutes>(difference).count(), MIN_LONG()});
    } else if (difference < std::chrono::hours(24)) {
        amount = Fill("{0} {1}", {duration_cast<std::chrono::hours>(difference).count(), HOUR_LONG()});
    } else {
        amount = Fill("{0} {1}", {duration_cast<std::chrono::days>(difference).count(), DAY_LONG()});
    }
    return Fill(time_ag_format(), {amount});
}

std::string StringUtil::ToDateWithClock(std::int64_t time) {
    // Zero stands for "no time set" and is not shown as the start of 1970.
    if (time == 0) {
        return Strings::NEVER();
    }
    const auto& culture = engine::Culture::Current();
    // If the current culture cannot format the time, US English is tried, and an empty text is the
    // last resort.
    return culture.FormatDateTime(time).value_or(engine::Culture::EnglishUS().FormatDateTime(time).value_or(""));
}

std::string StringUtil::ToDateStr(std::int64_t time) {
    if (time == 0) {
        return Strings::NEVER();
    }
    if (auto date = engine::Culture::Current().FormatShortDate(time)) {
        return std::move(*date);
    }
    return engine::Culture::EnglishUS().FormatShortDate(time).value_or("");
}

std::string StringUtil::UpFirst(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    // Lowered first, so capitals inside a word disappear: "hELLO wORLD" becomes "Hello World".
    std::string lower = engine::Culture::Current().ToLower(text);
    for (std::size_t i = 0; i < lower.size(); ++i) {
        // Only a to z are raised, so a word starting with another letter, such as é, stays lower
        // case. Replacing one byte by one byte keeps the offsets valid during the loop.
        if (lower[i] >= 'a' && lower[i] <= 'z' && !IsWordBefore(lower, i)) {
            lower[i] = static_cast<char>(lower[i] - 'a' + 'A');
        }
    }
    return lower;
}

std::string StringUtil::UpperFirst(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    // The first character may take several bytes; it is passed to ToUpper() whole and the rest is
    // appended unchanged.
    const CodePoint first = DecodeAt(text, 0);
    return engine::Culture::Current().ToUpper(text.substr(0, first.length)) + text.substr(first.length);
}

std::string StringUtil::SafeReplace(const std::string& input, const std::string& find, const std::string& replace,
                                    bool matchWholeWord) {
    // An empty search text would match at every position without moving on, and the loop would not
    // end.
    if (find.empty()) {
        return input;
    }
    std::string result;
    std::size_t copied = 0;
    for (std::size_t at = input.find(find); at != std::string::npos;) {
        const std::size_t end = at + find.size();
        // Both ends must be word boundaries: replacing "cat" by "dog" in "concat cat" skips the
        // match at 3, which follows a letter, takes the one at 7 and gives "concat dog".
        if (!matchWholeWord || (IsWordBoundary(input, at) && IsWordBoundary(input, end))) {
            result.append(input, copied, at - copied).append(replace);
            copied = end;
            // The search goes on in the input, behind the match, so inserted text is not searched
            // again and replacing "a" by "aa" ends.
            at = input.find(find, end);
        } else {
            // Moves on by one character, not by the length of `find`, so a match overlapping the
            // rejected one is still found.
            at = input.find(find, at + DecodeAt(input, at).length);
        }
    }
    return result.append(input, copied, std::string::npos);
}

std::string StringUtil::SubStr(const std::string& text, int index, int length, const std::string& substitute) {
    // Index and length count bytes. Negative values are refused before the casts, which would turn
    // them into huge numbers. On bad input the text comes back unchanged.
    if (index < 0 || length < 0 || static_cast<std::size_t>(index) + static_cast<std::size_t>(length) > text.size()) {
        engine::Log::Error("SubStr: {} characters at {} lie outside a text of {}", length, index, text.size());
        return text;
    }
    std::string result = text;
    // The range is replaced, not extracted: "abcdef" with index 2, length 3 and "X" gives "abXf".
    return result.replace(static_cast<std::size_t>(index), static_cast<std::size_t>(length), substitute);
}

void StringUtil::Copy(const std::string& text) {
    // An empty text leaves the clipboard's present content in place.
    if (!text.empty()) {
        engine::Clipboard::SetText(text);
    }
}
