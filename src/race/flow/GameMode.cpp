/*
 * Keeps the pointer to the current mode and answers a mode's questions about its race by asking
 * its CurrentGameType. A mode that is destroyed while current clears the pointer, as does Delete,
 * so the static calls test it for null before using it.
 */
#include "race/flow/GameMode.h"

#include "cars/controller/CarController.h"
#include "data/PlayerDB.h"
#include "engine/core/StaticState.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/GameType.h"

namespace Module::Core {

GameMode* GameMode::current = nullptr;

namespace {
// The game's shutdown forgets the current mode with the modes.
[[maybe_unused]] const bool currentResetRegistered = engine::StaticState::AddReset([] { GameMode::current = nullptr; });
} // namespace

GameMode::~GameMode() {
    if (current == this) {
        current = nullptr;
    }
}

void GameMode::Delete() {
    if (current == nullptr) {
        return;
    }
    // Reset runs while current still points at the mode, so code it reaches can still find it. The
    // object itself is not freed here.
    current->Reset();
    current = nullptr;
}

const Chapters::ChapterVariant* GameMode::chapter() const {
    const GameType* type = CurrentGameType();
    return type ? type->chapter : nullptr;
}

std::vector<Racer*> GameMode::Racers() {
    GameType* type = CurrentGameType();
    return type ? type->GetRacers() : std::vector<Racer*>{};
}

// The first matching mode decides: a career mode whose tutorial_CareerVS is set returns false
// without looking at the other flags.
bool GameMode::ShowTutorialForVS() const {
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

float GameMode::GetPathRate() {
    if (current == nullptr) {
        return 0.0f;
    }
    const RacerPlayer* player = RacerPlayer::Existing();
    const Cars::CarController* car = player ? player->controller.Get() : nullptr;
    return car ? car->GetPathRate() : 0.0f;
}

} // namespace Module::Core
