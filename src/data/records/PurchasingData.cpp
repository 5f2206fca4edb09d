/*
 * Passes the JSON conversion of a purchase record, both ways, to the RecordIo helpers.
 */
#include "data/records/PurchasingData.h"

#include "data/records/RecordIo.h"

void to_json(engine::Json& json, const PurchasingData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, PurchasingData& record) {
    RecordIo::Read(json, record);
}
