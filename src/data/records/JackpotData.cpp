/*
 * Passes the old spin counters to RecordIo for JSON writing and reading.
 */
#include "data/records/JackpotData.h"

#include "data/records/RecordIo.h"

void to_json(engine::Json& json, const JackpotData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, JackpotData& record) {
    RecordIo::Read(json, record);
}
