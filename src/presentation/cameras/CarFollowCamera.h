#pragma once

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "foundation/playerloop/PlayerLoopMono.h"
#include "race/types/CameraFollowStyle.h"

namespace engine {
class Transform;
}

namespace Module::Cars {
class CarController;
}

namespace Module::Cameras {

class CameraAnimPosition;

using Core::CameraFollowStyle;

// Places the race camera rig relative to the player's car every physics step: one set-up per follow style, with the
// modifiers and offsets the race camera eases on top, the first-person placement and the wall pull-in. Without a
// race camera on its object it ticks itself from its start.
//
// Data: {"style" (Rally, Drift, Arcade), "RallySetup", "ArcadeSetup", "DriftSetup" (each {"smoothing",
// "forwardSmoothing", "distance", "height", "targetUpOffset", "targetForwardOffset", "angleFollowStrength"}),
// "turboSmoothing", "wallLayers" (layer names or a mask)}.
class CarFollowCamera : public OstrelLib::PlayerLoop::PlayerLoopMono, public OstrelLib::PlayerLoop::IFixedUpdate {
public:
    static constexpr const char* TypeName = "CarFollowCamera";

    // Where the camera sits for one follow style.
    struct CameraSetup {
        engine::Ref<engine::Transform> target;
        float smoothing = 15.0f;
        float forwardSmoothing = 15.0f;
        float distance = 3.22f;
        float height = 1.75f;
        float targetUpOffset = -3.96f;
        float targetForwardOffset = 28.0f;
        float angleFollowStrength = 0.2f;
    };

    CameraFollowStyle style = CameraFollowStyle::Rally;
    CameraSetup RallySetup;
    CameraSetup ArcadeSetup;
    CameraSetup DriftSetup;
    engine::Ref<CameraAnimPosition> fpsTarget;
    float aspectForwardOffset = 0.0f;
    float deltaTime = 0.02f;
    float angle = 0.0f;
    float finalDistance = 0.0f;
    float turboSmoothing = 8.0f;
    float _turboSmoothing = 0.0f;
    float _turboForwardSmoothing = 0.0f;
    int wallLayers = 0;
    float distanceAdd = 0.0f;
    float introDistance = 0.0f;
    float heightModifier = 1.0f;
    float forwardSmoothingModifier = 1.0f;
    float smoothingModifier = 1.0f;
    float fwdOffsetModifier = 1.0f;
    float targetUpModifier = 0.0f;
    float farDistance = 0.0f;
    float farHeight = 0.0f;
    float farUpOffset = 0.0f;
    float avgSkid = 0.0f;
    engine::Vector3 targetForward;
    engine::Vector3 wantedPosition;
    engine::Quaternion fwdRot = engine::Quaternion::Identity();
    float nextCollisionDetection = 0.0f;
    float collisionDistance = 0.0f;
    float fpsOffset = 0.0f;

    CarFollowCamera();

    // The set-up of the active style and the values read from it.
    CameraSetup& CurrentSetup();
    const CameraSetup& CurrentSetup() const;
    engine::Transform& Self();
    engine::Transform* Target() const { return CurrentSetup().target.Get(); }
    float Distance() const;
    float Height() const { return CurrentSetup().height; }
    float Smoothing() const { return CurrentSetup().smoothing - _turboSmoothing; }
    float ForwardSmoothing() const { return CurrentSetup().forwardSmoothing - _turboForwardSmoothing; }
    float TargetUpOffset() const { return CurrentSetup().targetUpOffset; }
    float TargetForwardOffset() const { return CurrentSetup().targetForwardOffset + aspectForwardOffset; }
    float AngleFollowStrength() const { return CurrentSetup().angleFollowStrength; }

    // The Rally distance for a car's catalogue camera distance at its upgrade level; a catalogue distance of 0 or
    // less keeps the set-up's.
    static float RallyDistance(float camDistance, int upgradeLevel, float setupDistance);
    // Binds the rig to the car: its camera points, its first-person marker and its catalogue distance.
    void Initialize(CameraFollowStyle followStyle, const Cars::CarController& car);
    // One placement step of the active style.
    void OnFixedUpdate() override;
    // The first-person placement.
    void OnUpdate();
    // Shortens the distance while the camera would sit inside a wall.
    void DetectCollision();
    // Places the camera at once, without smoothing or offsets.
    void Reposition();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnStart() override;

private:
    void RallyPlacement(bool arcade);
    void DriftPlacement();
    // Steps 1 and 2 of every style: the distance and the followed forward direction.
    void FollowForward(const engine::Transform& target);

    engine::Ref<engine::Transform> self;
};

} // namespace Module::Cameras
