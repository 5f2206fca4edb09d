/*
 * Runs one gate of a drift chain. Initialize gives the gate its place in the group and leaves it
 * disarmed; the group arms it later through SetActive. On entry the gate reports to its group,
 * then drops its collider, hides its mesh and removes itself as a component, while its scene
 * object remains.
 */
#include "race/track/DriftSegmentTrigger.h"

#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "race/track/DriftSegments.h"
#include "race/types/Drift.h"

#include <array>

namespace Module::Core {

namespace {

constexpr std::array<const char*, 3> ActionNames{"Start", "End", "Finish"};

} // namespace

void DriftSegmentTrigger::Initialize(int gateIndex, DriftSegments* group, int startInd) {
    index = gateIndex;
    startIndex = startInd;
    parent = group;
    CacheParts();
    if (mesh) {
        mat = mesh->SharedMaterial();
    }
    SetColor(InitColor);
    SetActive(false);
    if (action == DriftTriggerAction::Start) {
        // The call may fire after the gate is gone, so it holds a Ref and tests it, along with the
        // race type. Only a positive result replaces pts; otherwise the value read from the data
        // stands.
        engine::Tweens::DelayedCall(PointsLookupDelay, [gate = engine::Ref<DriftSegmentTrigger>(this)] {
            const Drift* drift = Drift::Current();
            if (gate && drift) {
                if (const int points = drift->GetSegmentPoint(gate->startIndex); points > 0) {
                    gate->pts = points;
                }
            }
        });
    }
    inited = true;
}

void DriftSegmentTrigger::CacheParts() {
    if (!mesh) {
        mesh = GetSceneObject().GetComponent<engine::MeshRenderer>();
    }
    if (!boxCollider) {
        boxCollider = GetSceneObject().GetComponent<engine::BoxCollider>();
    }
}

void DriftSegmentTrigger::SetColor(const engine::Color& colour) {
    if (mat) {
        mat->SetColor("_Color", colour);
    }
}

void DriftSegmentTrigger::SetActive(bool active) {
    CacheParts();
    if (mesh) {
        mesh->SetEnabled(active);
    }
    if (boxCollider) {
        boxCollider->SetEnabled(active);
    }
    GetSceneObject().SetActive(true);
}

DriftGate DriftSegmentTrigger::Gate() const {
    return DriftGate{action, sideSkid, torqueMult};
}

void DriftSegmentTrigger::OnTriggerEnter(engine::Collider& other) {
    (void)other;
    // Without Initialize the gate has no group or index, so an early contact must not use it up.
    if (!inited) {
        return;
    }
    if (parent) {
        // Has to come before the clean-up below, because the group reads the gate's index, action
        // and Gate() values and recolours it.
        parent->OnTriggered(*this);
    }
    if (boxCollider) {
        engine::Destroy(boxCollider.Get());
    }
    if (mesh) {
        mesh->SetEnabled(false);
    }
    engine::Destroy(this);
}

void DriftSegmentTrigger::Deserialize(const engine::Json& data) {
    action = engine::ReadEnum(data, "action", ActionNames, action);
    pts = engine::JsonValue(data, "pts", pts);
    sideSkid = engine::JsonValue(data, "sideSkid", sideSkid);
    torqueMult = engine::JsonValue(data, "torqueMult", torqueMult);
    speedMult = engine::JsonValue(data, "speedMult", speedMult);
}

} // namespace Module::Core
