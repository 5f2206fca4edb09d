/*
 * Fills one bonus race from its JSON, turning the type name and track id into the objects the race
 * points to.
 */
#include "modes/bonus/BonusRace.h"

#include "engine/core/Json.h"
#include "race/flow/ChapterDB.h"
#include "race/types/GameType.h"
#include "race/types/GameTypeAssets.h"

#include <string>

namespace Module::Core {

void from_json(const engine::Json& json, BonusRace& race) {
    if (const std::string type = engine::JsonValue(json, "gameType", std::string()); !type.empty()) {
        race.gameType = GameTypeAssets::Load(type);
    }
    // Track id 0 is valid; a missing or negative id skips the lookup and leaves the track as it
    // was.
    if (const int track = engine::JsonValue(json, "chapter", -1); track >= 0) {
        race.chapter = Chapters::ChapterDB::GetChapterVariantById(track);
    }
    race.laps = engine::JsonValue(json, "laps", race.laps);
    race.carPartsNum = engine::JsonValue(json, "carPartsNum", race.carPartsNum);
}

} // namespace Module::Core
