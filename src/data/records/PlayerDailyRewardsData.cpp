/*
 * Connects the old daily-reward record to JSON by handing both directions to RecordIo.
 */
#include "data/records/PlayerDailyRewardsData.h"

#include "data/records/RecordIo.h"

void to_json(engine::Json& json, const PlayerDailyRewardsData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, PlayerDailyRewardsData& record) {
    RecordIo::Read(json, record);
}
