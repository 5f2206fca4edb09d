/*
 * Passes a bug report's JSON reading and writing to the shared RecordIo helpers.
 */
#include "data/records/BugReportData.h"

#include "data/records/RecordIo.h"

void to_json(engine::Json& json, const BugReportData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, BugReportData& record) {
    RecordIo::Read(json, record);
}
