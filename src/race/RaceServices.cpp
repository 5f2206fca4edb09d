/*
 * Creates the manager and mode services as function statics, because their addresses are handed to
 * Install and must stay valid after the call.
 */
#include "race/RaceServices.h"

#include "race/flow/GameManagerCarServices.h"
#include "race/racers/RacerCarService.h"
#include "race/types/GameModeCarServices.h"

namespace Module::Core {

void InstallRaceServices() {
    static GameManagerCarServices manager;
    static GameModeCarServices mode;
    RacerCarService::Install();
    GameManagerServices::Install(&manager);
    GameModeServices::Install(&mode);
}

} // namespace Module::Core
