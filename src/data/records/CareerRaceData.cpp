/*
 * Saves and loads a career race result as JSON by handing it to RecordIo.
 */
#include "data/records/CareerRaceData.h"

#include "data/records/RecordIo.h"

void to_json(engine::Json& json, const CareerRaceData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, CareerRaceData& record) {
    RecordIo::Read(json, record);
}
