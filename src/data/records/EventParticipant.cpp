/*
 * Writes an event participant to JSON and reads it back, both through RecordIo.
 */
#include "data/records/EventParticipant.h"

#include "data/records/RecordIo.h"

void to_json(engine::Json& json, const EventParticipant& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, EventParticipant& record) {
    RecordIo::Read(json, record);
}
