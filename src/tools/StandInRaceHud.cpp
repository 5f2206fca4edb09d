/*
 * Lets a race get past its explanation overlay without anyone closing it. The constructor builds a
 * template that carries just the overlay's name, and that shared name is how the other methods
 * find an instance in the scene. Starting the tutorial counts the call, sets the flag of the
 * running race type, removes the overlay, runs the callback and then asks for the countdown.
 */
#include "tools/StandInRaceHud.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "engine/core/Json.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "race/flow/GameManager.h"
#include "race/flow/RaceModeSeam.h"
#include "race/types/Championship.h"
#include "race/types/Drift.h"
#include "race/types/TimeTrial.h"

namespace Module::Cars {

using Core::GameManager;
using Core::Phase;

namespace {

// The one-time flag of the current race type's explanation.
void MarkTutorialSeen() {
    // Without a current mode the type is null, so each cast below fails and no flag changes.
    const Core::GameType* type = Core::RaceModeSeam::current ? Core::RaceModeSeam::current->CurrentGameType() : nullptr;
    PlayerMiscData& misc = PlayerDB::Misc();
    if (dynamic_cast<const Core::Championship*>(type)) {
        misc.tutorialChampMode = true;
    } else if (dynamic_cast<const Core::Drift*>(type)) {
        misc.tutorialDriftMode = true;
    } else if (dynamic_cast<const Core::TimeTrial*>(type)) {
        misc.tutorialTimeTrialMode = true;
    }
}

void EnterPhase(Phase phase) {
    if (GameManager* manager = GameManager::Self()) {
        manager->ChangeGamePhase(phase);
    }
}

} // namespace

StandInRaceHud::StandInRaceHud() : tutorialTemplate(std::make_unique<engine::Prefab>()) {
    tutorialTemplate->Deserialize(engine::Json{{"name", TutorialOverlayName}});
}

StandInRaceHud::~StandInRaceHud() = default;

bool StandInRaceHud::GameTypeTutorialOpen() {
    return engine::SceneObject::Find(TutorialOverlayName) != nullptr;
}

void StandInRaceHud::StartGameTypeTutorial(bool withLetterBoxes, std::function<void()> onComplete) {
    (void)withLetterBoxes;
    ++tutorials;
    MarkTutorialSeen();
    if (engine::SceneObject* overlay = engine::SceneObject::Find(TutorialOverlayName)) {
        engine::Destroy(overlay);
    }
    // The callback may be empty; when set, it finishes before the countdown phase is requested.
    if (onComplete) {
        onComplete();
    }
    EnterPhase(Phase::COUNT_DOWN);
}

void StandInRaceHud::ShowFinishPanel(float closeDelay) {
    (void)closeDelay;
    ++finishPanels;
}

} // namespace Module::Cars
