/*
 * Converts touch-button records and their nested sizes to and from JSON, with RecordIo doing the
 * work for both types.
 */
#include "data/ButtonMap.h"

#include "data/records/RecordIo.h"

void to_json(engine::Json& json, const ButtonMap::Size& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, ButtonMap::Size& record) {
    RecordIo::Read(json, record);
}

void to_json(engine::Json& json, const ButtonMap& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, ButtonMap& record) {
    RecordIo::Read(json, record);
}
