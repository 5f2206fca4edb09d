#pragma once

#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "modes/Race.h"
#include "modes/career/RankingMap.h"

#include <cstdint>

namespace Module::Chapters {
class ChapterVariant;
}

namespace Module::Core {

class GameType;

// One race of a career event or a timed event: its race type, its track, its laps and its ranking rule. Track ids
// are resolved through the track database when the race is read; an id it does not have leaves the track empty.
// Data: {"gameType" (race-type asset name), "oldRaceTrack", "raceTrack" (track variant ids), "laps", "map"}.
class EventRace : public Race {
public:
    engine::Ref<GameType> gameType;
    // The track of an earlier content version; only the saved-data repair reads it.
    const Chapters::ChapterVariant* oldRaceTrack = nullptr;
    const Chapters::ChapterVariant* raceTrack = nullptr;
    std::uint8_t laps = 1;
    RankingMap map;

    // The laps the race is driven: a race of 0 laps is one lap.
    int TargetLaps() const { return laps == 0 ? 1 : laps; }

    friend void from_json(const engine::Json& json, EventRace& race);
};

} // namespace Module::Core
