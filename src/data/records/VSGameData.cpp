/*
 * Saves a versus series under the same keys as GameData, whose list it reuses.
 */
#include "data/records/VSGameData.h"

#include "data/records/RecordIo.h"

void to_json(engine::Json& json, const VSGameData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, VSGameData& record) {
    RecordIo::Read(json, record);
}
