/*
 * Turns a claimed daily reward into JSON and back by way of RecordIo.
 */
#include "data/records/ClaimedDailyReward.h"

#include "data/records/RecordIo.h"

void to_json(engine::Json& json, const ClaimedDailyReward& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, ClaimedDailyReward& record) {
    RecordIo::Read(json, record);
}
