/*
 * Hooks the options into the JSON library's conversions, handing both directions to RecordIo.
 */
#include "data/settings/DefaultOptions.h"

#include "data/records/RecordIo.h"

void to_json(engine::Json& json, const DefaultOptions& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, DefaultOptions& record) {
    RecordIo::Read(json, record);
}
