/*
 * Works out a premium plan's repair factor and the moment its period ends.
 */
#include "data/records/IPremiumPlan.h"

#include "foundation/time/UTCTime.h"

#include <chrono>

namespace {

constexpr std::int64_t DaySeconds = 86400;

// One calendar month later, on the same time of day; a day the next month lacks becomes its last day.
std::int64_t NextMonth(std::int64_t seconds) {
    using namespace std::chrono;
    const sys_seconds time{std::chrono::seconds(seconds)};
    // Rounding down keeps the time of day from being negative, even before 1970.
    const sys_days day = floor<days>(time);
    const auto timeOfDay = time - day;
    year_month_day date{day};
    year_month_day next = date.year() / date.month() / date.day() + months(1);
    // 31 January plus one month gives 31 February, which is not a date and becomes the 28th or
    // 29th; December rolls into the next year.
    if (!next.ok()) {
        next = year_month_day_last(next.year(), month_day_last(next.month()));
    }
    return (sys_days(next) + timeOfDay).time_since_epoch().count();
}

} // namespace

float IPremiumPlan::RepairFactor() const {
    const std::int16_t reduction = RepairTimeReduction();
    // A reduction of 25 gives 0.75.
    return reduction > 0 ? static_cast<float>(100 - reduction) / 100.0f : 1.0f;
}

std::int64_t IPremiumPlan::GetValidity() const {
    return GetValidity(UTCTime::Time());
}

std::int64_t IPremiumPlan::GetValidity(std::int64_t now) const {
    switch (Validity()) {
    case Period::Week:
        return now + 7 * DaySeconds;
    case Period::Month:
        return NextMonth(now);
    case Period::Day:
    // An unknown period number counts as a day.
    default:
        return now + DaySeconds;
    }
}
