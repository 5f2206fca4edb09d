/*
 * Reports and triggers the loading of the car part and trophy sets, and leaves other settings to
 * the base class.
 */
#include "modes/ModeUiServices.h"

#include "modes/collections/CarPartSet.h"
#include "modes/collections/TrophySet.h"

namespace Module::Core {

bool ModeUiServices::SettingsLoaded(ModeSettings which) {
    switch (which) {
    case ModeSettings::CarParts:
        // IsLoaded asks without loading, so a menu can poll it while it waits.
        return Collections::CarPartSet::IsLoaded();
    case ModeSettings::Trophies:
        return Collections::TrophySet::IsLoaded();
    default:
        return UiModeServices::SettingsLoaded(which);
    }
}

void ModeUiServices::LoadSettings(ModeSettings which) {
    switch (which) {
    case ModeSettings::CarParts:
        // Called for its side effect: the first access loads the set, and the returned reference
        // is not needed.
        Collections::CarPartSet::Instance();
        break;
    case ModeSettings::Trophies:
        Collections::TrophySet::Instance();
        break;
    default:
        UiModeServices::LoadSettings(which);
        break;
    }
}

} // namespace Module::Core
