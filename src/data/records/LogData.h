#pragma once

#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <string>

// One error report kept with the save.
struct LogData {
    std::int64_t date = 0;
    std::string msg;
    // The caller tag of the report.
    std::string location;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("date", self.date);
        visit("msg", self.msg);
        visit("location", self.location);
    }
    friend void to_json(engine::Json& json, const LogData& record);
    friend void from_json(const engine::Json& json, LogData& record);
};
