/*
 * Appends time-stamped reports to a capped list and converts the record to and from JSON through
 * RecordIo.
 */
#include "data/records/PlayerLogData.h"

#include "data/records/RecordIo.h"
#include "foundation/time/UTCTime.h"

void PlayerLogData::AddLog(const std::string& location, const std::string& msg) {
    if (msg.empty()) {
        return;
    }
    LogData entry{UTCTime::Time(), msg, location};
    // Once 31 entries are held, the next one overwrites index 30, so the 30 oldest stay.
    if (logs.size() >= MaxLogs) {
        logs.back() = std::move(entry);
    } else {
        logs.push_back(std::move(entry));
    }
}

void to_json(engine::Json& json, const PlayerLogData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, PlayerLogData& record) {
    RecordIo::Read(json, record);
}
