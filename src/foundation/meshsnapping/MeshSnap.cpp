/*
 * Fits a mesh to the surface its rays hit, in two stages: aiming stores world-space rays, and
 * casting turns the hits back into local vertices. Snap joins the two at once when the mesh may be
 * drawn, and otherwise leaves the cast with the mesh as owed work. Enabling gathers the renderer,
 * mesh and starting vertices that both stages need, then either snaps once and switches the
 * component off or lets the physics step repeat the snap.
 */
#include "foundation/meshsnapping/MeshSnap.h"

#include "engine/core/Json.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "foundation/utils/LayerMaskData.h"

namespace OstrelLib::MeshSnapping {

void MeshSnap::OnEnable() {
    // Zero stands for not set yet, so an interval changed to something else before enabling is
    // kept.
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
    // In the repeating mode this copy stays, so each snap aims from the starting shape and not
    // from the last result.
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
    // The next enabling snaps what this snap left (its rays aimed already, should they wait to be cast).
    vertices.reset();
    SetEnabled(false);
}

void MeshSnap::OnDestroy() {
    // The owed cast captures this component, so it is withdrawn before the component goes.
    if (mesh) {
        mesh->OweVertices(nullptr);
    }
    PlayerLoopMono::OnDestroy();
}

void MeshSnap::OnFixedUpdate() {
    // Turning runOnUpdate off while running stops the component at its next physics step.
    if (!runOnUpdate) {
        SetEnabled(false);
        return;
    }
    // Zero or a negative interval snaps in every step.
    if (!(_snapInterval > 0.0f)) {
        Snap();
        return;
    }
    snapCounter += engine::Time::FixedDeltaTime();
    if (_snapInterval <= snapCounter + IntervalTolerance) {
        Snap();
        // The overshoot is dropped: with steps of 0.02 s, an interval of 0.05 snaps every third
        // step, 0.06 s apart.
        snapCounter = 0.0f;
    }
}

void MeshSnap::Snap() {
    if (isDynamic && !LightDir()) {
        SetVisibility(false);
        return;
    }
    // A renderer switched off elsewhere takes the component with it, so it must be enabled again
    // to resume.
    if (meshRenderer && !meshRenderer->IsEnabled()) {
        SetEnabled(false);
        return;
    }
    // A one-shot snap leaves vertices empty, so a direct call gets no further than this until the
    // next enabling.
    if (!vertices || !mesh || !Self) {
        return;
    }
    AimRays();
    if (MayBeDrawn()) {
        CastRays();
        return;
    }
    // The callback reads aim when it runs, so after several undrawn snaps it casts the latest
    // rays.
    mesh->OweVertices([this] { CastRays(); });
    // Physics still syncs at this point, as it would had the rays been cast now.
    if (!aim.origins.empty()) {
        engine::Physics::SyncTransformsAsAQueryWould();
    }
}

void MeshSnap::AimRays() {
    const engine::Transform& self = *Self;
    aim.origins.resize(vertices->size());
    // The lift starts rays above the vertex so that ground slightly higher than it is still hit;
    // with the defaults a ray is 5 long and reaches 4 below the vertex.
    const engine::Vector3 lift = self.Up() * originOffset;
    for (std::size_t j = 0; j < vertices->size(); ++j) {
        aim.origins[j] = self.TransformPoint((*vertices)[j]);
        if (!isDynamic) {
            aim.origins[j] += lift;
        }
    }
    // Snap has already returned if the dynamic variant has no light, so LightDir() is not null
    // here. Down is the object's own, which tilts with it.
    aim.direction = isDynamic ? LightDir()->Forward().Normalized() : (-self.Up()).Normalized();
    aim.distance = rayLength + originOffset;
    aim.layers = snapToLayers;
    aim.offset = positionOffset;
    // Pose, layers and offset are copied so that moving the object or changing its settings does
    // not alter a cast still waiting.
    aim.pose.Take(&self);
}

void MeshSnap::CastRays() {
    // A vertex whose ray misses keeps its place in tempVertices: the last hit, or the starting
    // shape if there was none.
    for (std::size_t j = 0; j < aim.origins.size(); ++j) {
        // Only where the nearest surface is matters.
        if (engine::RaycastHit hit;
            engine::Physics::Raycast(aim.origins[j], aim.direction, hit, aim.distance, aim.layers)) {
            engine::Vector3 local = aim.pose.InverseTransformPoint(hit.point);
            local.y += aim.offset;
            tempVertices[j] = local;
        }
    }
    mesh->SetVertices(tempVertices);
}

bool MeshSnap::MayBeDrawn() const {
    // Without a renderer the answer is no, and the cast is left to the mesh.
    return meshRenderer &&
           engine::LayerMask::Contains(engine::RenderSystem::DrawnLayers(), meshRenderer->GetSceneObject().Layer());
}

engine::Transform* MeshSnap::LightDir() {
    // While no tagged object is found, each call searches again.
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
    // Stored before the offset is overwritten, so a raise is undone: 0.09 goes back to a base of
    // 0.05.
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
    // -1 marks a base not stored yet. Once stored, it does not follow later changes to
    // positionOffset.
    if (_offsetOrg == -1.0f) {
        _offsetOrg = positionOffset;
    }
}

engine::RaycastHit MeshSnap::GetClosest(std::span<const engine::RaycastHit> hits) {
    engine::RaycastHit closest;
    for (const engine::RaycastHit& hit : hits) {
        // Distance 0 marks a result still empty, which lets the first hit in.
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
    // Reaches the interval in force at an enabling that finds it 0, or through ResetSnapInterval.
    snapInterval = engine::JsonValue(data, "snapInterval", snapInterval);
    snapToLayers = Utils::ReadLayerMask(data, "snapToLayers", snapToLayers);
    positionOffset = engine::JsonValue(data, "positionOffset", positionOffset);
    originOffset = engine::JsonValue(data, "originOffset", originOffset);
    rayLength = engine::JsonValue(data, "rayLength", rayLength);
}

} // namespace OstrelLib::MeshSnapping
