#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The number, date and letter-case conventions of one locale (thousands separator, decimal mark, date order,
// case rules), written out by ICU. Every operation is safe to call with any value; what ICU cannot format comes
// back empty so the caller can choose a fallback.
class Culture {
public:
    // A locale name such as "en-US", "de_DE.UTF-8" or "tr"; "", "C" and "POSIX" stand for "en-US".
    explicit Culture(std::string_view name);

    // The device's culture (LC_ALL, else LC_NUMERIC, else LANG), or the one a test set with SetCurrent.
    static const Culture& Current();
    // Replaces the device's culture for the rest of the run; an empty optional goes back to the device's.
    static void SetCurrent(std::optional<std::string> name);
    // The "en-US" culture, the fallback where a culture's own form fails.
    static const Culture& EnglishUS();

    // The time zone dates are shown in: the device's (TZ, else the system's), or the one a test set. An unknown
    // id is refused (false) and the zone stays as it was.
    static bool SetTimeZone(std::optional<std::string> id);
    // Unix seconds of a wall-clock time in the current time zone, given as seconds since 1970-01-01 00:00 of that
    // wall clock (a time a daylight-saving change skips or repeats gets one of the two offsets around it).
    static std::int64_t UnixTimeOfWallClock(std::int64_t wallSeconds);

    // The locale as ICU names it, e.g. "de_DE".
    const std::string& Name() const { return name; }

    // A whole number with at least `minimumDigits` digits (zero-filled), with or without thousands separators.
    std::string FormatInteger(std::int64_t value, int minimumDigits = 1, bool grouping = false) const;
    // A number given as decimal text ("2.45", "-1e3", as std::to_chars writes it) with exactly `decimals` digits
    // after the decimal mark, halves rounded away from zero; with `decimals` < 0 as many as the text holds.
    std::optional<std::string> FormatDecimal(std::string_view decimalText, int decimals, bool grouping) const;
    // An amount in this locale's own currency with `decimals` digits after the decimal mark ("$40,000"); none for a
    // locale without a currency.
    std::optional<std::string> FormatCurrency(std::int64_t value, int decimals) const;
    // The calendar date of a Unix time in the current time zone, all digits ("12/26/2026", "26.12.2026").
    std::optional<std::string> FormatShortDate(std::int64_t unixSeconds) const;
    // The short date with the time to the second ("12/26/2026, 9:04:03 PM").
    std::optional<std::string> FormatDateTime(std::int64_t unixSeconds) const;

    // UTF-8 text in lower or upper case by this culture's rules (Turkish "I" lowers to dotless "ı").
    std::string ToLower(std::string_view text) const;
    std::string ToUpper(std::string_view text) const;
    // Orders two UTF-8 texts as this culture sorts words: below 0 when `a` comes first, 0 when they sort as equal,
    // above 0 when `b` does. Without a collator for the locale, by code points.
    int Compare(std::string_view a, std::string_view b) const;

    // Letters, digits, combining marks and connector punctuation: what a regular expression's \w matches.
    static bool IsWordCharacter(char32_t codePoint);

private:
    std::optional<std::string> FormatDate(std::int64_t unixSeconds, const char* skeleton) const;

    std::string name;
};

} // namespace engine
