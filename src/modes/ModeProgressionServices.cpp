/*
 * Gives the player data access to the career seasons, the active event layout and the cache
 * resets. The career and events answers come from the mode instances at the time of the call, with
 * zero, null or an empty list when the mode does not exist.
 */
#include "modes/ModeProgressionServices.h"

#include "modes/ModeDB.h"
#include "modes/career/CareerGameMode.h"
#include "modes/career/CareerSeason.h"
#include "modes/collections/CarPartSet.h"
#include "modes/collections/TrophySet.h"
#include "modes/events/EventLayout.h"
#include "modes/events/EventsGameMode.h"

namespace Module::Core {

void ModeProgressionServices::ResetModeCache() {
    ModeDB::ResetCache();
}

void ModeProgressionServices::ResetCarPartCache() {
    // The saved counts changed under the sets: completions seen before no longer hold, for trophies too.
    if (Collections::CarPartSet::IsLoaded()) {
        // Instance() would load a set that is not loaded yet, and such a set has no seen
        // completions to forget.
        Collections::CarPartSet::Instance().ResetCache();
    }
    if (Collections::TrophySet::IsLoaded()) {
        Collections::TrophySet::Instance().ResetCache();
    }
}

int ModeProgressionServices::GetCareerSeasonsNum() {
    const CareerGameMode* career = CareerGameMode::GetInstance();
    return career ? career->GetSeasonsNum() : 0;
}

const ICareerSeason* ModeProgressionServices::GetCareerSeason(int seasonInd) {
    const CareerGameMode* career = CareerGameMode::GetInstance();
    return career ? career->GetSeason(seasonInd) : nullptr;
}

std::vector<Cars::CarGroup> ModeProgressionServices::GetSeasonCarGroups(int seasonInd) {
    // The cast is unchecked and relies on GetCareerSeason handing out the career mode's own
    // CareerSeason objects; a null stays null.
    const CareerSeason* season = static_cast<const CareerSeason*>(GetCareerSeason(seasonInd));
    return season ? season->carGroups : std::vector<Cars::CarGroup>{};
}

const IEventLayout* ModeProgressionServices::GetActiveEventLayout(bool& isNew) {
    // Set before the mode is looked up, so the caller reads a defined value even without an events
    // mode.
    isNew = false;
    const EventsGameMode* mode = EventsGameMode::GetInstance();
    return mode ? mode->GetActiveEventLayout(isNew) : nullptr;
}

} // namespace Module::Core
