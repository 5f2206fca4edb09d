/*
 * Turns an error report into JSON and back, leaving both directions to RecordIo.
 */
#include "data/records/LogData.h"

#include "data/records/RecordIo.h"

void to_json(engine::Json& json, const LogData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, LogData& record) {
    RecordIo::Read(json, record);
}
