/*
 * Runs the gate chain of a drift race. Activate collects the gates, numbers them and arms the
 * first; a passed gate calls OnTriggered, which hands its settings to the player's car and arms
 * the next, until the finish gate schedules the finish phase. Progress lives in the statics
 * current and targetPts.
 */
#include "race/track/DriftSegments.h"

#include "cars/controller/CarController.h"
#include "cars/services/GameManagerServices.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "race/flow/RaceModeSeam.h"
#include "race/racers/RacerPlayer.h"
#include "race/track/DriftSegmentTrigger.h"
#include "ui/overlays/UITransition.h"

namespace Module::Core {

void DriftSegments::Activate() {
    // The base call sets activated itself, so this test must come before it; placed after, the
    // set-up below would never run.
    if (activated) {
        return;
    }
    ModeSceneObjects::Activate();
    current = 0;
    targetPts = 0;
    car = PlayerCar();
    triggers = GetSceneObject().FindAllInChildren<DriftSegmentTrigger>(true);
    if (triggers.empty()) {
        return;
    }
    int endGates = 0;
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        // An end gate is counted after its own Initialize: Start, End, Start, End, Finish receive
        // the start indices 0, 0, 1, 1, 2.
        triggers[i]->Initialize(static_cast<int>(i), this, endGates);
        if (triggers[i]->action == DriftTriggerAction::End) {
            ++endGates;
        }
    }
    triggers.front()->SetColor(startColor);
    // Must follow the loop, since Initialize disarms the gate it is called on.
    triggers.front()->SetActive(true);
}

Cars::CarController* DriftSegments::PlayerCar() {
    const RacerPlayer* player = RacerPlayer::Existing();
    return player ? player->controller.Get() : nullptr;
}

void DriftSegments::OnTriggered(DriftSegmentTrigger& trigger) {
    if (trigger.index != current) {
        return;
    }
    if (!car) {
        // The player's car may not have been there at activation, so it is looked up again.
        car = PlayerCar();
    }
    if (car) {
        car->OnDriftSegmentTigger(trigger.Gate());
    }
    trigger.SetColor(trigger.action == DriftTriggerAction::Start ? endColor : startColor);
    if (trigger.action == DriftTriggerAction::Finish) {
        engine::Tweens::DelayedCall(FinishDelay, [] { GameManagerServices::Current().ChangeGamePhase(Phase::FINISH); });
        if (RaceModeSeam::current) {
            RaceModeSeam::current->PrepareInterstitial();
        }
        return;
    }
    if (car && !car->IsRecovering() && !car->IsCrashing()) {
        if (UITransition* transition = UITransition::Instance()) {
            transition->IngameFlash(FlashFrom, FlashDuration);
        }
    }
    if (trigger.action == DriftTriggerAction::Start) {
        targetPts = trigger.pts;
    }
    current = trigger.index + 1;
    if (current < static_cast<int>(triggers.size())) {
        triggers[static_cast<std::size_t>(current)]->SetActive(true);
    }
}

void DriftSegments::OnDestroy() {
    ModeSceneObjects::OnDestroy();
    // Matches no gate, as gate indices start at 0.
    current = -1;
    targetPts = 0;
}

} // namespace Module::Core
