#include "modes/ModeProgressionServices.h"

#include "modes/ModeDB.h"
#include "modes/collections/CarPartSet.h"
#include "modes/collections/TrophySet.h"

namespace Module::Core {

void ModeProgressionServices::ResetModeCache() {
    ModeDB::ResetCache();
}

void ModeProgressionServices::ResetCarPartCache() {
    // The saved counts changed under the sets: completions seen before no longer hold, for trophies too.
    if (Collections::CarPartSet::IsLoaded()) {
        Collections::CarPartSet::Instance().ResetCache();
    }
    if (Collections::TrophySet::IsLoaded()) {
        Collections::TrophySet::Instance().ResetCache();
    }
}

} // namespace Module::Core
