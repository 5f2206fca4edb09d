#pragma once

#include "data/records/LogData.h"
#include "data/records/PurchasingData.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Diagnostics that travel with the save: recent error reports, the last profile deletion and the purchase records
// that deletion dropped.
struct PlayerLogData {
    static constexpr std::size_t MaxLogs = 31;

    std::int64_t profileDeletedDate = 0;
    std::vector<PurchasingData> deletedPurchases;
    // (ad initialisation status, text) pairs of older versions.
    std::vector<std::pair<std::int32_t, std::string>> adLogs;
    // Oldest first.
    std::vector<LogData> logs;

    // Keeps a report stamped with the game clock; at most 31 are kept, a report beyond that replaces the last one.
    // An empty message is not kept.
    void AddLog(const std::string& location, const std::string& msg);

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("profileDeletedDate", self.profileDeletedDate);
        visit("deletedPurchases", self.deletedPurchases);
        visit("adLogs", self.adLogs);
        visit("logs", self.logs);
    }
    friend void to_json(engine::Json& json, const PlayerLogData& record);
    friend void from_json(const engine::Json& json, PlayerLogData& record);
};
