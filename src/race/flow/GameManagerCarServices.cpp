/*
 * Forwards phase reads and phase requests to the live GameManager, but finds the intro stop line
 * through the current game mode.
 */
#include "race/flow/GameManagerCarServices.h"

#include "race/flow/GameManager.h"
#include "race/flow/RaceModeSeam.h"
#include "race/track/ModeSceneObjects.h"
#include "race/types/GameType.h"

namespace Module::Core {

std::optional<Phase> GameManagerCarServices::GamePhase() {
    const GameManager* manager = GameManager::Self();
    return manager ? std::optional<Phase>(manager->phase) : std::nullopt;
}

void GameManagerCarServices::ChangeGamePhase(Phase phase) {
    if (GameManager* manager = GameManager::Self()) {
        manager->ChangeGamePhase(phase);
    }
}

// Null as soon as one link is missing: the mode, its game type, that type's scene objects or the
// line itself.
engine::Transform* GameManagerCarServices::IntroStopLine() {
    const GameType* type = RaceModeSeam::current ? RaceModeSeam::current->CurrentGameType() : nullptr;
    return type && type->sceneObjects ? type->sceneObjects->introStopLine.Get() : nullptr;
}

} // namespace Module::Core
