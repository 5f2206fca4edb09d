/*
 * Prepares and serves the scene objects of a race mode. Activate does its work once: it collects
 * spawnpoints, switches on the children, finds checkpoints and hides the finish banner and podium.
 * After that GetSpawnpoint hands out start places, ShowFinishUI reveals the banner on the
 * half-path event, and game phase changes open the podium or remove the banner.
 */
#include "race/track/ModeSceneObjects.h"

#include "cars/controller/CarController.h"
#include "cars/services/GameManagerServices.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "race/flow/GameManager.h"
#include "race/flow/RaceModeSeam.h"
#include "race/track/CheckpointTrigger.h"
#include "race/track/Podium.h"
#include "race/track/Spawnpoint.h"

namespace Module::Core {

void ModeSceneObjects::Deserialize(const engine::Json& data) {
    introStopLineName = engine::JsonValue(data, "introStopLine", introStopLineName);
}

void ModeSceneObjects::Activate() {
    if (activated) {
        return;
    }
    activated = true;
    FindSpawnpoints();
    SwitchOnChildren();
    FindCheckpoints();
    FindFinishBanner();
    FindPodium();
    SetEnabled(true);
}

void ModeSceneObjects::FindSpawnpoints() {
    // Only direct children are compared and the first match wins; an empty name turns the search
    // off.
    if (!introStopLine && !introStopLineName.empty()) {
        for (engine::Transform* child : GetTransform().Children()) {
            if (child->GetSceneObject().Name() == introStopLineName) {
                introStopLine = child;
                break;
            }
        }
    }
    if (spawnpoints.empty()) {
        spawnpoints = GetSceneObject().FindAllInChildren<Spawnpoint>(true);
    }
}

void ModeSceneObjects::SwitchOnChildren() {
    for (engine::Transform* child : GetTransform().Children()) {
        engine::SceneObject& object = child->GetSceneObject();
        // The collider is looked for on the child itself, so a child that merely contains triggers
        // further down is switched on at once.
        if (!object.GetComponent<engine::BoxCollider>()) {
            object.SetActive(true);
            continue;
        }
        // Triggers wait a moment, so that nothing placed at the start line fires while the cars are set down.
        engine::Tweens::DelayedCall(TriggerActivationDelay, [target = engine::Ref<engine::SceneObject>(&object)] {
            // The child may be destroyed during the delay, so the Ref is tested before use.
            if (target) {
                target->SetActive(true);
            }
        });
    }
}

void ModeSceneObjects::FindCheckpoints() {
    if (checkpoints.empty()) {
        checkpoints = GetSceneObject().FindAllInChildren<CheckpointTrigger>(true);
    }
    if (checkpoints.empty()) {
        return;
    }
    if (auto* renderer = checkpoints.front()->GetSceneObject().GetComponent<engine::MeshRenderer>()) {
        if (engine::Material* material = renderer->SharedMaterial()) {
            // This writes to the shared material, so other objects using the same material take
            // the colour too.
            material->SetColor("_Color", checkpointColor);
        }
    }
}

void ModeSceneObjects::FindFinishBanner() {
    if (!finishObj) {
        if (engine::SceneObject* banner = engine::SceneObject::FindWithTag("Finish")) {
            finishObj = banner->GetComponent<engine::MeshRenderer>();
        }
    }
    if (!finishObj) {
        return;
    }
    finishObj->SetEnabled(false);
    // The event is static; clearing it first drops handlers added earlier and leaves this group as
    // the one listener at this point.
    Cars::CarController::OnHalfPathComplete.Clear();
    Cars::CarController::OnHalfPathComplete.Add(this, &ModeSceneObjects::ShowFinishUI);
}

void ModeSceneObjects::FindPodium() {
    podium = engine::SceneObject::FindObjectOfType<Podium>(true);
    if (podium) {
        podium->GetSceneObject().SetActive(false);
    }
}

// Picks at random and removes the choice from spawnpoints, so a place is not handed out twice.
// Each call shrinks the list, and callers must expect null once it is empty.
Spawnpoint* ModeSceneObjects::GetSpawnpoint() {
    if (spawnpoints.empty()) {
        engine::Log::Error("Spawnpoint kalmadi");
        return nullptr;
    }
    std::size_t index = 0;
    if (spawnpoints.size() > 1) {
        // Relies on Range leaving out its upper bound: with 4 spawnpoints the index runs from 0 to
        // 3.
        index = static_cast<std::size_t>(engine::Random::Shared().Range(0, static_cast<int>(spawnpoints.size())));
    }
    Spawnpoint* taken = spawnpoints[index];
    spawnpoints.erase(spawnpoints.begin() + static_cast<std::ptrdiff_t>(index));
    return taken;
}

void ModeSceneObjects::ShowFinishUI() {
    if (finishObj) {
        finishObj->SetEnabled(true);
        if (engine::Material* material = finishObj->SharedMaterial()) {
            material->SetColor("_Color", finishColor);
        }
    }
    if (RaceModeSeam::current) {
        RaceModeSeam::current->PrepareInterstitial();
    }
}

void ModeSceneObjects::OnGamePhaseChanged(Phase phase) {
    // Phases that arrive before Activate has run are ignored, as the banner and podium have not
    // been looked up yet.
    if (!IsEnabled() || !activated) {
        return;
    }
    if (phase == Phase::PODIUM) {
        if (podium) {
            podium->Activate();
        } else {
            // With no podium to show, the game goes straight on to loading the menu instead of
            // waiting in this phase.
            GameManagerServices::Current().ChangeGamePhase(Phase::LOAD_MENU);
        }
    } else if (phase == Phase::FINISH && finishObj) {
        engine::Destroy(&finishObj->GetSceneObject());
    }
}

void ModeSceneObjects::OnEnable() {
    // Paired with the Remove in OnDisable, so a disabled group hears no phase changes.
    GameManager::OnGamePhaseChanged.Add(this, &ModeSceneObjects::OnGamePhaseChanged);
}

void ModeSceneObjects::OnDisable() {
    GameManager::OnGamePhaseChanged.Remove(this, &ModeSceneObjects::OnGamePhaseChanged);
}

void ModeSceneObjects::OnDestroy() {
    // The static event outlives the group, so a handler left in it would be called on a destroyed
    // object. An override of OnDestroy has to call this one, as DriftSegments does.
    Cars::CarController::OnHalfPathComplete.Remove(this, &ModeSceneObjects::ShowFinishUI);
}

} // namespace Module::Core
