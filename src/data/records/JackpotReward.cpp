/*
 * Lets a jackpot reward be stored as JSON and restored, using RecordIo.
 */
#include "data/records/JackpotReward.h"

#include "data/records/RecordIo.h"

void to_json(engine::Json& json, const JackpotReward& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, JackpotReward& record) {
    RecordIo::Read(json, record);
}
