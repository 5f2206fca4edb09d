/*
 * Writes the player's bug reports to JSON and reads them back through RecordIo.
 */
#include "data/records/PlayerBugReports.h"

#include "data/records/RecordIo.h"

void to_json(engine::Json& json, const PlayerBugReports& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, PlayerBugReports& record) {
    RecordIo::Read(json, record);
}
