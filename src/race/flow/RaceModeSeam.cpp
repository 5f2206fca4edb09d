/*
 * Holds the current race mode and the default answers a mode inherits. Track variant and racers
 * come from whatever CurrentGameType returns, while the route share is read from the player's car.
 */
#include "race/flow/RaceModeSeam.h"

#include "cars/controller/CarController.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "engine/core/StaticState.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/GameType.h"

namespace Module::Core {

// Not an owning pointer: Delete and the destructor null it without freeing the mode.
RaceModeSeam* RaceModeSeam::current = nullptr;

namespace {
// The game's shutdown forgets the current mode with the modes.
[[maybe_unused]] const bool currentResetRegistered =
    engine::StaticState::AddReset([] { RaceModeSeam::current = nullptr; });
} // namespace

RaceModeSeam::~RaceModeSeam() {
    // A mode destroyed after another became current must leave the newer pointer alone.
    if (current == this) {
        current = nullptr;
    }
}

void RaceModeSeam::Delete() {
    if (current == nullptr) {
        return;
    }
    current->Reset();
    current = nullptr;
}

const Chapters::ChapterVariant* RaceModeSeam::chapter() const {
    const GameType* type = CurrentGameType();
    return type ? type->chapter : nullptr;
}

// The base CurrentGameType returns null, so a mode that overrides neither method reports an empty
// list.
std::vector<Racer*> RaceModeSeam::Racers() {
    GameType* type = CurrentGameType();
    return type ? type->GetRacers() : std::vector<Racer*>{};
}

bool RaceModeSeam::ShowTutorialForVS() const {
    const PlayerMiscData& misc = PlayerDB::Misc();
    if (IsCareerGameMode()) {
        return !misc.tutorial_CareerVS;
    }
    if (IsEventsGameMode()) {
        return !misc.tutorial_EventsVS;
    }
    if (IsVSGameMode()) {
        return !misc.tutorial_vsModeFirstRace;
    }
    return false;
}

float RaceModeSeam::GetPathRate() {
    if (current == nullptr) {
        return 0.0f;
    }
    // Player, controller and mode can each be absent, and a gap in this chain gives 0, the same
    // answer as a car that has covered none of the route.
    const RacerPlayer* player = RacerPlayer::Existing();
    const Cars::CarController* car = player ? player->controller.Get() : nullptr;
    return car ? car->GetPathRate() : 0.0f;
}

} // namespace Module::Core
