/*
 * Lets a leaderboard be saved as JSON and loaded again, both through RecordIo.
 */
#include "data/records/Leaderboard.h"

#include "data/records/RecordIo.h"

void to_json(engine::Json& json, const Leaderboard& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, Leaderboard& record) {
    RecordIo::Read(json, record);
}
