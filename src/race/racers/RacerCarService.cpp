/*
 * Hands the car catalogue the player's car through one shared service, and null while no player
 * has been created.
 */
#include "race/racers/RacerCarService.h"

#include "race/racers/RacerPlayer.h"

namespace Module::Core {

void RacerCarService::Install() {
    static RacerCarService service;
    CarRaceServices::Install(&service);
}

const Cars::Car* RacerCarService::PlayerCar() {
    const RacerPlayer* player = RacerPlayer::Existing();
    return player ? player->car : nullptr;
}

} // namespace Module::Core
