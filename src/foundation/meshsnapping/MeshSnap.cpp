#include "foundation/meshsnapping/MeshSnap.h"

#include "engine/core/Json.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "foundation/utils/LayerMaskData.h"

namespace OstrelLib::MeshSnapping {

void MeshSnap::OnEnable() {
    if (_snapInterval == 0.0f) {
        _snapInterval = snapInterval;
    }
    if (!meshRenderer) {
        meshRenderer = GetSceneObject().GetComponent<engine::MeshRenderer>();
        if (auto* filter = GetSceneObject().GetComponent<engine::MeshFilter>()) {
            mesh = filter->GetMesh();
            mesh->MarkDynamic();
        }
    }
    if (!vertices && mesh) {
        vertices = mesh->Vertices();
        tempVertices = *vertices;
    }
    if (!Self) {
        Self = &GetTransform();
    }
    if (runOnUpdate) {
        PlayerLoopMono::OnEnable();
        return;
    }
    Snap();
    vertices.reset();
    tempVertices.clear();
    SetEnabled(false);
}

void MeshSnap::OnFixedUpdate() {
    if (!runOnUpdate) {
        SetEnabled(false);
        return;
    }
    if (!(_snapInterval > 0.0f)) {
        Snap();
        return;
    }
    snapCounter += engine::Time::FixedDeltaTime();
    if (_snapInterval <= snapCounter + IntervalTolerance) {
        Snap();
        snapCounter = 0.0f;
    }
}

void MeshSnap::Snap() {
    if (isDynamic && !LightDir()) {
        SetVisibility(false);
        return;
    }
    if (meshRenderer && !meshRenderer->IsEnabled()) {
        SetEnabled(false);
        return;
    }
    if (!vertices || !mesh || !Self) {
        return;
    }
    const engine::Transform& self = *Self;
    const float distance = rayLength + originOffset;
    for (std::size_t j = 0; j < vertices->size(); ++j) {
        engine::Vector3 origin = self.TransformPoint((*vertices)[j]);
        engine::Vector3 direction;
        if (isDynamic) {
            direction = LightDir()->Forward().Normalized();
        } else {
            origin += self.Up() * originOffset;
            direction = (-self.Up()).Normalized();
        }
        // Only where the nearest surface is matters.
        if (engine::RaycastHit hit; engine::Physics::Raycast(origin, direction, hit, distance, snapToLayers)) {
            engine::Vector3 local = self.InverseTransformPoint(hit.point);
            local.y += positionOffset;
            tempVertices[j] = local;
        }
    }
    mesh->SetVertices(tempVertices);
}

engine::Transform* MeshSnap::LightDir() {
    if (!m_lightPoint) {
        if (engine::SceneObject* light = engine::SceneObject::FindWithTag(lightDirTag)) {
            m_lightPoint = &light->GetTransform();
        }
    }
    return m_lightPoint.Get();
}

engine::MeshRenderer* MeshSnap::GetMeshRenderer() {
    if (!meshRenderer) {
        meshRenderer = GetSceneObject().GetComponent<engine::MeshRenderer>();
    }
    return meshRenderer.Get();
}

void MeshSnap::SetVisibility(bool state) {
    if (engine::MeshRenderer* renderer = GetMeshRenderer()) {
        renderer->SetEnabled(state);
    }
    SetEnabled(state);
}

void MeshSnap::SetEnabled(float delay, bool enabled) {
    if (delay == 0.0f) {
        SetEnabled(enabled);
        return;
    }
    // Targeted at this component, so the call is dropped when it is destroyed first.
    engine::Tweens::DelayedCall(
        delay, [this, enabled] { SetEnabled(enabled); }, true)
        .SetTarget(*this);
}

void MeshSnap::SetForPodium() {
    snapToLayers = engine::LayerMask::GetMask({"PodiumCollider"});
    SetEnabled(2.0f, false);
    RememberBaseOffset();
    positionOffset = _offsetOrg;
}

void MeshSnap::SetPosOffset(bool high) {
    RememberBaseOffset();
    if (high) {
        positionOffset = _offsetOrg + RaisedOffset;
    } else if (positionOffset != _offsetOrg) {
        positionOffset = _offsetOrg;
    }
}

void MeshSnap::RememberBaseOffset() {
    if (_offsetOrg == -1.0f) {
        _offsetOrg = positionOffset;
    }
}

engine::RaycastHit MeshSnap::GetClosest(std::span<const engine::RaycastHit> hits) {
    engine::RaycastHit closest;
    for (const engine::RaycastHit& hit : hits) {
        if (closest.distance == 0.0f || hit.distance < closest.distance) {
            closest = hit;
        }
    }
    return closest;
}

void MeshSnap::Deserialize(const engine::Json& data) {
    PlayerLoopMono::Deserialize(data);
    isDynamic = engine::JsonValue(data, "isDynamic", isDynamic);
    runOnUpdate = engine::JsonValue(data, "runOnUpdate", runOnUpdate);
    snapInterval = engine::JsonValue(data, "snapInterval", snapInterval);
    snapToLayers = Utils::ReadLayerMask(data, "snapToLayers", snapToLayers);
    positionOffset = engine::JsonValue(data, "positionOffset", positionOffset);
    originOffset = engine::JsonValue(data, "originOffset", originOffset);
    rayLength = engine::JsonValue(data, "rayLength", rayLength);
}

} // namespace OstrelLib::MeshSnapping
