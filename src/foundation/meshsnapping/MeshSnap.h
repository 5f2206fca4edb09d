#pragma once

#include "engine/core/Object.h"
#include "engine/core/TransformSnapshot.h"
#include "engine/physics/RaycastHit.h"
#include "foundation/playerloop/PlayerLoopMono.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Mesh;
class MeshRenderer;
class Transform;
} // namespace engine

namespace OstrelLib::MeshSnapping {

// Drapes a flat mesh (a blob shadow, a light projection) over the ground below it: one ray per vertex against
// snapToLayers, each vertex moved to its hit plus positionOffset. A one-shot snap happens at every enabling; with
// runOnUpdate it snaps in the physics step, every step or every snapInterval seconds. The dynamic variant casts along
// the light-direction object's forward axis instead of straight down, and hides itself when the scene has none.
// While no camera draws the renderer's layer, a snap's rays are aimed when it is due but cast only once something
// reads the mesh (a camera drawing it), from where they were aimed and through the pose the mesh had then.
//
// Data: {"isDynamic", "runOnUpdate", "snapInterval", "snapToLayers" (layer names or a mask), "positionOffset",
// "originOffset", "rayLength"} and the player-loop run triggers.
class MeshSnap : public PlayerLoop::PlayerLoopMono, public PlayerLoop::IFixedUpdate {
public:
    static constexpr const char* TypeName = "MeshSnap";
    static inline std::string lightDirTag = "LightDirection";

    bool isDynamic = false;
    bool runOnUpdate = false;
    float snapInterval = 0.0f;
    int snapToLayers = 0;
    float positionOffset = 0.05f;
    float originOffset = 1.0f;
    float rayLength = 4.0f;

    using engine::Component::SetEnabled;

    void OnFixedUpdate() override;
    void Snap();

    // The light-direction object: the one set, else the first object tagged lightDirTag (kept); null without one.
    engine::Transform* LightDir();
    void SetLightDir(engine::Transform* lightPoint) { m_lightPoint = lightPoint; }
    engine::MeshRenderer* GetMeshRenderer();
    // Shows or hides the mesh and switches the component with it.
    void SetVisibility(bool state);
    // At once with no delay, else after delay seconds of real time while the component still exists.
    void SetEnabled(float delay, bool enabled);
    // Snaps to the podium only, for two more real seconds, at the base offset.
    void SetForPodium();
    // Raised by 0.04 above the base offset, or back to the base.
    void SetPosOffset(bool high);
    void SetPosOffset(float offset) { positionOffset = offset; }
    void ChangeSnapInterval(float newInterval) { _snapInterval = newInterval; }
    void ResetSnapInterval() { _snapInterval = snapInterval; }
    float SnapIntervalInForce() const { return _snapInterval; }

    // The nearest of the hits; while the running nearest is at distance 0 any later hit replaces it.
    static engine::RaycastHit GetClosest(std::span<const engine::RaycastHit> hits);

    void Deserialize(const engine::Json& data) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    // A due snap's rays, kept until they are cast.
    struct Aim {
        std::vector<engine::Vector3> origins;
        engine::Vector3 direction;
        float distance = 0.0f;
        int layers = 0;
        float offset = 0.0f;
        engine::TransformSnapshot pose;
    };

    // A timed snap is due once the counter is this close to the interval: float sums of the step fall just short
    // of it (five steps of 0.02 s add up to 0.099999994), and the snap belongs to the step that completes it.
    static constexpr float IntervalTolerance = 1e-5f;
    static constexpr float RaisedOffset = 0.04f;

    void RememberBaseOffset();
    void AimRays();
    void CastRays();
    bool MayBeDrawn() const;

    float _snapInterval = 0.0f;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::Mesh> mesh;
    std::optional<std::vector<engine::Vector3>> vertices;
    std::vector<engine::Vector3> tempVertices;
    Aim aim;
    engine::Ref<engine::Transform> Self;
    float snapCounter = 0.0f;
    engine::Ref<engine::Transform> m_lightPoint;
    float _offsetOrg = -1.0f;
};

} // namespace OstrelLib::MeshSnapping
