/*
 * Passes a bonus game's JSON reading and writing to the shared RecordIo helpers.
 */
#include "data/records/BonusGameData.h"

#include "data/records/RecordIo.h"

void to_json(engine::Json& json, const BonusGameData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, BonusGameData& record) {
    RecordIo::Read(json, record);
}
