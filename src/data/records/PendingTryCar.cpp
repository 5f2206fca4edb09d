/*
 * Stores a pending try-car purchase as JSON and restores it, using RecordIo both ways.
 */
#include "data/records/PendingTryCar.h"

#include "data/records/RecordIo.h"

void to_json(engine::Json& json, const PendingTryCar& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, PendingTryCar& record) {
    RecordIo::Read(json, record);
}
