/*
 * Formats numbers, money and dates, changes letter case and compares text by a locale's rules,
 * using ICU. A Culture holds only the locale's name; number formatters and collators are built
 * from that name on demand and cached for the whole run. The current culture and time zone each
 * come from the device unless an override is set, and dates read the zone at the moment of
 * formatting. The caches and overrides are shared without locks.
 */
#include "engine/device/Culture.h"

#include "engine/core/Log.h"

#include <unicode/coll.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>
#include <unicode/ucurr.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

namespace engine {

namespace {

constexpr const char* FallbackName = "en-US";

// "de_DE.UTF-8@euro" -> "de-DE"; the C locale and no locale -> "en-US".
std::string LocaleFromEnvironmentName(std::string_view name) {
    // Without a '.' or '@' the search gives npos, and substr then keeps the whole name.
    std::string locale(name.substr(0, name.find_first_of(".@")));
    if (locale.empty() || locale == "C" || locale == "POSIX") {
        return FallbackName;
    }
    for (char& c : locale) {
        c = c == '_' ? '-' : c;
    }
    return locale;
}

std::string DeviceLocaleName() {
    // The first variable with a value decides; one set to empty text counts as unset.
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return LocaleFromEnvironmentName(value);
        }
    }
    return FallbackName;
}

icu::Locale LocaleOf(const std::string& name) {
    return icu::Locale(name.c_str());
}

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

icu::UnicodeString FromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::optional<Culture>& OverriddenCulture() {
    static std::optional<Culture> culture;
    return culture;
}

// Formatters are costly to build and a HUD formats every frame: one per locale and form, main thread only.
const icu::number::LocalizedNumberFormatter& NumberFormatter(const std::string& locale, int minimumDigits, int decimals,
                                                             bool grouping) {
    using Key = std::tuple<std::string, int, int, bool>;
    // A map never moves its entries, so the references handed out stay valid as more formatters
    // are added.
    static std::map<Key, icu::number::LocalizedNumberFormatter> formatters;
    const Key key{locale, minimumDigits, decimals, grouping};
    auto found = formatters.find(key);
    if (found == formatters.end()) {
        // Half-up is set because ICU rounds halves to even by default: "2.45" with one decimal
        // gives 2.5 here, not 2.4.
        icu::number::UnlocalizedNumberFormatter form =
            icu::number::NumberFormatter::with()
                .grouping(grouping ? UNUM_GROUPING_AUTO : UNUM_GROUPING_OFF)
                .integerWidth(icu::number::IntegerWidth::zeroFillTo(minimumDigits))
                .roundingMode(UNUM_ROUND_HALFUP);
        form = decimals >= 0 ? form.precision(icu::number::Precision::fixedFraction(decimals))
                             : form.precision(icu::number::Precision::unlimited());
        found = formatters.emplace(key, form.locale(LocaleOf(locale))).first;
    }
    return found->second;
}

std::optional<std::string> Formatted(const icu::number::FormattedNumber& number, UErrorCode status) {
    // ICU calls leave a failed status as it is, so the caller's one status covers both the
    // formatting before this and the conversion below.
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    icu::UnicodeString text = number.toString(status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return ToUtf8(text);
}

// One collator per locale, main thread only; null where ICU has none.
const icu::Collator* CollatorOf(const std::string& locale) {
    static std::map<std::string, std::unique_ptr<icu::Collator>> collators;
    auto found = collators.find(locale);
    if (found == collators.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(LocaleOf(locale), status));
        // A failure is stored as null too, so a locale without a collator is tried once and not at
        // every comparison.
        found = collators.emplace(locale, U_FAILURE(status) ? nullptr : std::move(collator)).first;
    }
    return found->second.get();
}

std::unique_ptr<icu::TimeZone>& OverriddenZone() {
    static std::unique_ptr<icu::TimeZone> zone;
    return zone;
}

// The caller gets a zone of its own, because FormatDate gives it away to a formatter. Without an
// override the host's zone is detected on each call.
std::unique_ptr<icu::TimeZone> CurrentZone() {
    if (OverriddenZone()) {
        return std::unique_ptr<icu::TimeZone>(OverriddenZone()->clone());
    }
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::detectHostTimeZone());
}

} // namespace

Culture::Culture(std::string_view localeName) {
    const icu::Locale locale = LocaleOf(LocaleFromEnvironmentName(localeName));
    // ICU's spelling is kept, so "de-DE" and "de_DE.UTF-8" both become "de_DE" and share the
    // cached formatters.
    name = locale.isBogus() ? std::string("en_US") : std::string(locale.getName());
}

// The reference may point into the override, so it must not be kept across a call to SetCurrent.
const Culture& Culture::Current() {
    if (const std::optional<Culture>& overridden = OverriddenCulture()) {
        return *overridden;
    }
    // The environment is read once, on the first call without an override; later changes to it
    // have no effect.
    static const Culture device(DeviceLocaleName());
    return device;
}

void Culture::SetCurrent(std::optional<std::string> localeName) {
    if (localeName) {
        OverriddenCulture().emplace(*localeName);
    } else {
        OverriddenCulture().reset();
    }
}

const Culture& Culture::EnglishUS() {
    static const Culture english(FallbackName);
    return english;
}

bool Culture::SetTimeZone(std::optional<std::string> id) {
    if (!id) {
        OverriddenZone().reset();
        return true;
    }
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(FromUtf8(*id)));
    // For an id it does not know ICU returns its "unknown" zone rather than null, so that has to
    // be compared for. The override is replaced only after this test.
    if (!zone || *zone == icu::TimeZone::getUnknown()) {
        Log::Error("Unknown time zone \"{}\"", *id);
        return false;
    }
    OverriddenZone() = std::move(zone);
    return true;
}

std::int64_t Culture::UnixTimeOfWallClock(std::int64_t wallSeconds) {
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t rawOffset = 0;
    std::int32_t dstOffset = 0;
    // `true` tells ICU that the time is a wall clock's and not UTC. ICU dates are in milliseconds,
    // hence the factor of 1000.
    CurrentZone()->getOffset(static_cast<UDate>(wallSeconds) * 1000.0, true, rawOffset, dstOffset, status);
    if (U_FAILURE(status)) {
        Log::Error("Time zone offset unknown ({}); the wall clock is taken as UTC", u_errorName(status));
        return wallSeconds;
    }
    // Offsets are milliseconds east of UTC. One hour of zone offset and one of summer time make
    // 7200000 ms, so a wall clock of 7200 gives Unix time 0.
    return wallSeconds - (rawOffset + dstOffset) / 1000;
}

std::string Culture::FormatInteger(std::int64_t value, int minimumDigits, bool grouping) const {
    UErrorCode status = U_ZERO_ERROR;
    // A minimum below 1 counts as 1, which also keeps such requests on one cached formatter.
    const auto number =
        NumberFormatter(name, std::max(minimumDigits, 1), 0, grouping).formatInt(static_cast<int64_t>(value), status);
    // ICU fails only without its data; plain digits are still the right number.
    return Formatted(number, status).value_or(std::to_string(value));
}

std::optional<std::string> Culture::FormatDecimal(std::string_view decimalText, int decimals, bool grouping) const {
    UErrorCode status = U_ZERO_ERROR;
    // The number stays decimal text all the way into ICU, so no binary rounding shifts a half such
    // as "2.45". Text that is not a number ends as an empty result.
    const auto number =
        NumberFormatter(name, 1, decimals, grouping)
            .formatDecimal(icu::StringPiece(decimalText.data(), static_cast<int32_t>(decimalText.size())), status);
    return Formatted(number, status);
}

std::optional<std::string> Culture::FormatCurrency(std::int64_t value, int decimals) const {
    UErrorCode status = U_ZERO_ERROR;
    // Room for a three-letter currency code and its terminating zero.
    UChar code[4] = {};
    ucurr_forLocale(name.c_str(), code, 4, &status);
    if (U_FAILURE(status) || code[0] == 0) {
        return std::nullopt;
    }
    const icu::CurrencyUnit currency(code, status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    // The precision set here overrides the currency's usual number of decimals. `value` counts
    // whole units: 40000 with two decimals reads "$40,000.00" in en-US.
    const auto number = icu::number::NumberFormatter::withLocale(LocaleOf(name))
                            .unit(currency)
                            .precision(icu::number::Precision::fixedFraction(std::max(decimals, 0)))
                            .formatInt(static_cast<int64_t>(value), status);
    return Formatted(number, status);
}

std::optional<std::string> Culture::FormatShortDate(std::int64_t unixSeconds) const {
    return FormatDate(unixSeconds, "yMd");
}

std::optional<std::string> Culture::FormatDateTime(std::int64_t unixSeconds) const {
    // The letter j stands for the hour in the form the locale prefers, 12 or 24 hours.
    return FormatDate(unixSeconds, "yMdjms");
}

std::optional<std::string> Culture::FormatDate(std::int64_t unixSeconds, const char* skeleton) const {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = LocaleOf(name);
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    // The skeleton only names the wanted fields; their order and the marks between them come from
    // the locale. If this fails, the status check after the next call catches it.
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    // The formatter takes ownership, hence the release. Without this call it would use ICU's
    // default zone and miss the override.
    format.adoptTimeZone(CurrentZone().release());
    icu::UnicodeString text;
    format.format(static_cast<UDate>(unixSeconds) * 1000.0, text, status);
    return U_FAILURE(status) ? std::nullopt : std::optional<std::string>(ToUtf8(text));
}

std::string Culture::ToLower(std::string_view text) const {
    return ToUtf8(FromUtf8(text).toLower(LocaleOf(name)));
}

// Works on the whole text, not letter by letter, since the length can change: "ß" becomes "SS".
std::string Culture::ToUpper(std::string_view text) const {
    return ToUtf8(FromUtf8(text).toUpper(LocaleOf(name)));
}

int Culture::Compare(std::string_view a, std::string_view b) const {
    const icu::UnicodeString first = FromUtf8(a);
    const icu::UnicodeString second = FromUtf8(b);
    const icu::Collator* collator = CollatorOf(name);
    if (collator == nullptr) {
        return first.compareCodePointOrder(second);
    }
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = collator->compare(first, second, status);
    // ICU's results are -1, 0 and 1, so the cast already gives the sign that callers expect.
    return U_FAILURE(status) ? first.compareCodePointOrder(second) : static_cast<int>(result);
}

// Decides by Unicode category, not by ASCII range. The underscore counts as connector punctuation;
// of the combining marks only the non-spacing ones match, and of the numbers only decimal digits.
bool Culture::IsWordCharacter(char32_t codePoint) {
    const auto c = static_cast<UChar32>(codePoint);
    switch (u_charType(c)) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_NON_SPACING_MARK:
    case U_DECIMAL_DIGIT_NUMBER:
    case U_CONNECTOR_PUNCTUATION:
        return true;
    default:
        return false;
    }
}

} // namespace engine
