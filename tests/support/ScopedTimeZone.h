#pragma once

#include "support/ScopedEnvironment.h"

#include <ctime>
#include <optional>

namespace testing_support {

// The device's time zone for the life of the scope, in POSIX form ("UTC0", "JST-9") so no zone database is needed.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        environment.emplace().Set("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone() {
        environment.reset();
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<ScopedEnvironment> environment;
};

} // namespace testing_support
