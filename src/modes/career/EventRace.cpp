/*
 * Fills an event race from JSON, loading its race type by name and turning track ids into track
 * pointers.
 */
#include "modes/career/EventRace.h"

#include "engine/core/Json.h"
#include "race/flow/ChapterDB.h"
#include "race/types/GameType.h"
#include "race/types/GameTypeAssets.h"

#include <string>

namespace Module::Core {

namespace {

const Chapters::ChapterVariant* TrackOf(const engine::Json& json, const char* key) {
    const int id = engine::JsonValue(json, key, -1);
    // An absent key reads as -1, and a negative id gives null without a lookup.
    return id < 0 ? nullptr : Chapters::ChapterDB::GetChapterVariantById(id);
}

} // namespace

void from_json(const engine::Json& json, EventRace& race) {
    // Without a name the race keeps the type it had, whereas an absent map is replaced by a fresh
    // one.
    if (const std::string type = engine::JsonValue(json, "gameType", std::string()); !type.empty()) {
        race.gameType = GameTypeAssets::Load(type);
    }
    race.oldRaceTrack = TrackOf(json, "oldRaceTrack");
    race.raceTrack = TrackOf(json, "raceTrack");
    race.laps = engine::JsonValue(json, "laps", race.laps);
    race.map = engine::JsonValue(json, "map", RankingMap{});
}

} // namespace Module::Core
