/*
 * Holds the bug reports with the time value of the last send; Fields passes both to a visitor
 * under their stored names, and its Self parameter lets one list serve const and mutable records.
 */
#pragma once

#include "data/records/BugReportData.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <vector>

// The player's bug reports, in the order they were stored.
struct PlayerBugReports {
    std::int64_t lastBugReportSend = 0;
    std::vector<BugReportData> reports;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("lastBugReportSend", self.lastBugReportSend);
        visit("reports", self.reports);
    }
    friend void to_json(engine::Json& json, const PlayerBugReports& record);
    friend void from_json(const engine::Json& json, PlayerBugReports& record);
};
