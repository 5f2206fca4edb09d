#pragma once

#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "modes/Race.h"

#include <cstdint>

namespace Module::Chapters {
class ChapterVariant;
}

namespace Module::Core {

class GameType;

// One race of a bonus series: its race type, its track, its laps and the car parts a win pays. A track id the track
// database does not have leaves the track empty.
// Data: {"gameType" (race-type asset name), "chapter" (track variant id), "laps", "carPartsNum"}.
class BonusRace : public Race {
public:
    // The series' car; set by the bonus mode when it counts the unplayed races.
    std::int32_t carId = 0;
    engine::Ref<GameType> gameType;
    const Chapters::ChapterVariant* chapter = nullptr;
    std::int32_t laps = 1;
    std::int32_t carPartsNum = 0;

    // The laps the race is driven: a race of 0 laps is one lap.
    int TargetLaps() const { return laps == 0 ? 1 : laps; }

    friend void from_json(const engine::Json& json, BonusRace& race);
};

} // namespace Module::Core
