/*
 * Saves and loads one race's result through the field list in its header.
 */
#include "data/records/RaceSummary.h"

#include "data/records/RecordIo.h"

void to_json(engine::Json& json, const RaceSummary& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, RaceSummary& record) {
    RecordIo::Read(json, record);
}
