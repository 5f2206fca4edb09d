/*
 * Switches a turbo spot off when the player passes it and, in a versus tutorial, readies the
 * player's turbo.
 */
#include "race/track/TurboTrigger.h"

#include "cars/services/GameModeServices.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "foundation/constants/Tags.h"
#include "race/racers/RacerPlayer.h"

namespace Module::Core {

void TurboTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!Tags::IsPlayer(&other.GetSceneObject())) {
        return;
    }
    GameModeServices& mode = GameModeServices::Current();
    // A versus race outside the tutorial matches neither branch, so its spot stays active.
    if (!mode.IsVSMode()) {
        GetSceneObject().SetActive(false);
    } else if (mode.IsTutorial()) {
        GetSceneObject().SetActive(false);
        RacerPlayer::Current().SetTutorialTurboReady();
    }
}

} // namespace Module::Core
