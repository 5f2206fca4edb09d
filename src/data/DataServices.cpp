/*
 * Installs the device services first, then the player's input settings.
 */
#include "data/DataServices.h"

#include "data/services/EngineDeviceServices.h"
#include "data/settings/PlayerInputSettings.h"

void InstallDataServices() {
    EngineDeviceServices::Install();
    PlayerInputSettings::Install();
}
