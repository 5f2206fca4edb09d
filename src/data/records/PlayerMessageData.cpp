/*
 * Converts one inbox message to and from JSON by handing both directions to RecordIo.
 */
#include "data/records/PlayerMessageData.h"

#include "data/records/RecordIo.h"

void to_json(engine::Json& json, const PlayerMessageData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, PlayerMessageData& record) {
    RecordIo::Read(json, record);
}
