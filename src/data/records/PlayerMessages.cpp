/*
 * Converts the inbox with its messages to and from JSON, both directions through RecordIo.
 */
#include "data/records/PlayerMessages.h"

#include "data/records/RecordIo.h"

void to_json(engine::Json& json, const PlayerMessages& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, PlayerMessages& record) {
    RecordIo::Read(json, record);
}
