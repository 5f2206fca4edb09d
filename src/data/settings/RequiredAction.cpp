#include "data/settings/RequiredAction.h"

#include "data/records/RecordIo.h"

void to_json(engine::Json& json, const RequiredAction& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, RequiredAction& record) {
    RecordIo::Read(json, record);
}
