/*
 * Turns the car's motion into a camera pose once per physics step. Initialize has to bind the
 * car's camera points first, because a step without a target for the active style places nothing.
 * Each step updates the shared distance and followed direction in FollowForward, then a placement
 * turns them into position and look-at, with Rally and Arcade sharing one. The smoothed direction
 * and position carry over between steps, and Reposition sets both afresh for a jump.
 * DetectCollision hands its pull-in to the next step through collisionDistance.
 */
#include "presentation/cameras/CarFollowCamera.h"

#include "cars/catalogue/Car.h"
#include "cars/controller/CarController.h"
#include "cars/race/CarRacer.h"
#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "foundation/input/InputManager.h"
#include "foundation/utils/LayerMaskData.h"
#include "foundation/utils/MathUtil.h"
#include "presentation/cameras/CameraAnimPosition.h"
#include "presentation/cameras/GameCamera.h"
#include "ui/widgets/UIRootAspect.h"

#include <array>

namespace Module::Cameras {

namespace {

using engine::Vector3;
using PlayerLoop = OstrelLib::PlayerLoop::PlayerLoopMono;

constexpr std::array<const char*, 3> StyleNames = {"Rally", "Drift", "Arcade"};
// Each catalogue upgrade level brings the Rally camera this much closer.
constexpr float DistancePerUpgradeLevel = 0.005f;
// The capsule of the wall test, and how long a hit holds the pull-in.
constexpr float WallRadius = 0.5f;
constexpr float WallBehind = 0.3f;
constexpr float WallHold = 0.1f;

// The current values serve as defaults, so a partial object changes only the keys it has. The
// target is not read here; it comes from the car in Initialize.
void ReadSetup(const engine::Json& data, const char* key, CarFollowCamera::CameraSetup& setup) {
    const auto it = data.find(key);
    if (it == data.end() || !it->is_object()) {
        return;
    }
    setup.smoothing = engine::JsonValue(*it, "smoothing", setup.smoothing);
    setup.forwardSmoothing = engine::JsonValue(*it, "forwardSmoothing", setup.forwardSmoothing);
    setup.distance = engine::JsonValue(*it, "distance", setup.distance);
    setup.height = engine::JsonValue(*it, "height", setup.height);
    setup.targetUpOffset = engine::JsonValue(*it, "targetUpOffset", setup.targetUpOffset);
    setup.targetForwardOffset = engine::JsonValue(*it, "targetForwardOffset", setup.targetForwardOffset);
    setup.angleFollowStrength = engine::JsonValue(*it, "angleFollowStrength", setup.angleFollowStrength);
}

} // namespace

CarFollowCamera::CarFollowCamera() {
    updateRun = RunTrigger::Manual;
    fixedUpdateRun = RunTrigger::Manual;
    lateUpdateRun = RunTrigger::Manual;
}

CarFollowCamera::CameraSetup& CarFollowCamera::CurrentSetup() {
    // The cast removes only the const added on this same line, which keeps the choice by style in
    // one place.
    return const_cast<CameraSetup&>(static_cast<const CarFollowCamera*>(this)->CurrentSetup());
}

const CarFollowCamera::CameraSetup& CarFollowCamera::CurrentSetup() const {
    switch (style) {
    case CameraFollowStyle::Arcade:
        return ArcadeSetup;
    case CameraFollowStyle::Drift:
        return DriftSetup;
    default:
        return RallySetup;
    }
}

engine::Transform& CarFollowCamera::Self() {
    if (!self) {
        self = &GetTransform();
    }
    return *self;
}

float CarFollowCamera::Distance() const {
    // Without automatic throttle the rig sits 0.1 further back, so the default 3.22 becomes 3.32.
    return CurrentSetup().distance + (InputManager::AutoThrottle() ? 0.0f : 0.1f);
}

void CarFollowCamera::OnStart() {
    // With a GameCamera on the same object the rig must not start its own physics tick, or it
    // would run apart from the director's control.
    if (GetSceneObject().GetComponent<GameCamera>() == nullptr) {
        RunFixedUpdateManual();
    }
    PlayerLoop::OnStart();
}

void CarFollowCamera::Initialize(CameraFollowStyle followStyle, const Cars::CarController& car) {
    style = followStyle;
    // A missing camera point keeps whatever target the set-up already had. Rally and Arcade share
    // one point, Drift has its own.
    if (car.RallyCameraTarget) {
        RallySetup.target = car.RallyCameraTarget;
        ArcadeSetup.target = car.RallyCameraTarget;
    }
    if (car.DriftCameraTarget) {
        DriftSetup.target = car.DriftCameraTarget;
    }
    fpsTarget = car.FpsCameraTarget ? &CameraAnimPosition::On(*car.FpsCameraTarget) : nullptr;
    if (UIRootAspect::GetAspectRatio() == UIRootAspect::AspectRatio::R_4_3) {
        fpsOffset = 0.1f;
    }
    if (car.Data != nullptr) {
        // Without racer data the level counts as 0, so the catalogue distance applies uncut.
        const int level = car.RacerData() != nullptr ? car.RacerData()->carUpgradeLevel : 0;
        RallySetup.distance = RallyDistance(car.Data->Specs().camDistance, level, RallySetup.distance);
    }
}

float CarFollowCamera::RallyDistance(float camDistance, int upgradeLevel, float setupDistance) {
    // A catalogue distance of 3.2 at level 4 gives 3.2 - 0.005 * 4 = 3.18.
    return camDistance > 0.0f ? camDistance - DistancePerUpgradeLevel * static_cast<float>(upgradeLevel)
                              : setupDistance;
}

void CarFollowCamera::OnFixedUpdate() {
    deltaTime = engine::Time::FixedDeltaTime();
    if (Target() == nullptr) {
        return;
    }
    switch (style) {
    case CameraFollowStyle::Drift:
        DriftPlacement();
        break;
    case CameraFollowStyle::Arcade:
        RallyPlacement(true);
        break;
    default:
        RallyPlacement(false);
        break;
    }
}

void CarFollowCamera::FollowForward(const engine::Transform& target) {
    // The pull-in is subtracted while the other terms push the rig back: 3.32 from Distance, 1.0
    // of farDistance and a collisionDistance of 0.5 give 3.82.
    finalDistance = Distance() + distanceAdd + introDistance + farDistance - collisionDistance;
    // With a step of 0.02, smoothing 15 and modifier 1 the factor is 0.3, so each step closes 30%
    // of the gap. The result is not normalised: in a turn it is shorter than 1, which also draws
    // the rig a little nearer.
    targetForward =
        Vector3::Lerp(targetForward, target.Forward(), deltaTime * ForwardSmoothing() * forwardSmoothingModifier);
}

void CarFollowCamera::RallyPlacement(bool arcade) {
    const engine::Transform& target = *Target();
    engine::Transform& rig = Self();
    FollowForward(target);
    const float height = (Height() + farHeight) * heightModifier;
    const float factor = deltaTime * Smoothing() * (arcade ? 1.0f : smoothingModifier);
    // The lerp starts from the stored wantedPosition, not from the rig's transform, so moving the
    // rig from elsewhere does not disturb the smoothing. Arcade leaves out smoothingModifier.
    wantedPosition = Vector3::Lerp(wantedPosition,
                                   target.Position() - targetForward * finalDistance + Vector3::Up() * height, factor);
    rig.SetPosition(wantedPosition);
    // targetUpModifier and farUpOffset are subtracted, so positive values lower the look-at point:
    // -3.96 with a farUpOffset of 0.2 becomes -4.16.
    rig.LookAt(target.Position() + Vector3::Up() * (TargetUpOffset() - targetUpModifier - farUpOffset) +
               target.Forward() * (TargetForwardOffset() * fwdOffsetModifier));
    angle =
        OstrelLib::Utils::MathUtil::AngleSigned(target.Forward(), target.Position() - rig.Position(), Vector3::Up());
    if (!arcade) {
        // LookAt has just replaced the rotation, so this turn has to come after it. An angle of 10
        // at strength 0.2 turns the rig by 2 about the world's up axis.
        rig.SetRotation(engine::Quaternion::AngleAxis(angle * AngleFollowStrength(), Vector3::Up()) * rig.Rotation());
        return;
    }
    // Arcade turns the opposite way to Rally for the same angle.
    const engine::Quaternion follow = engine::Quaternion::AngleAxis(-angle * AngleFollowStrength(), Vector3::Up());
    // The roll grows with the skid: angle 10 and avgSkid 0.5 aim for -3.5. The 0.15 is a share per
    // step and is not scaled by deltaTime, so another step length changes how fast the roll
    // settles.
    fwdRot =
        engine::Quaternion::Slerp(fwdRot, engine::Quaternion::AngleAxis(angle * avgSkid * -0.7f, rig.Forward()), 0.15f);
    rig.SetRotation((fwdRot * follow) * rig.Rotation());
}

void CarFollowCamera::DriftPlacement() {
    const engine::Transform& target = *Target();
    engine::Transform& rig = Self();
    FollowForward(target);
    // Only the direction is smoothed here; the position follows the car at once, and
    // wantedPosition and angle are left as they are.
    rig.SetPosition(target.Position() - targetForward * finalDistance +
                    Vector3::Up() * ((Height() + farHeight) * heightModifier));
    rig.LookAt(target.Position() + Vector3::Up() * TargetUpOffset() +
               target.Forward() * (TargetForwardOffset() * fwdOffsetModifier));
}

void CarFollowCamera::Reposition() {
    const engine::Transform* target = Target();
    if (target == nullptr) {
        return;
    }
    engine::Transform& rig = Self();
    // Both smoothing states are set along with the rig, otherwise the next Rally or Arcade step
    // would ease back from the old place. The height and look-at modifiers still apply; the added
    // distances do not.
    targetForward = target->Forward();
    wantedPosition = target->Position() - targetForward * Distance() + Vector3::Up() * (Height() * heightModifier);
    rig.SetPosition(wantedPosition);
    rig.LookAt(target->Position() + Vector3::Up() * (TargetUpOffset() - targetUpModifier) +
               target->Forward() * TargetForwardOffset());
}

void CarFollowCamera::OnUpdate() {
    if (!fpsTarget || !fpsTarget->Self) {
        return;
    }
    engine::Transform& rig = Self();
    // The offset is along the world's up axis, so it does not tilt with the marker.
    rig.SetPosition(fpsTarget->Self->Position() + Vector3::Up() * fpsOffset);
    rig.SetRotation(fpsTarget->Self->Rotation());
}

void CarFollowCamera::DetectCollision() {
    const engine::Transform& rig = Self();
    const float now = engine::Time::GameTimeFloat();
    // The capsule runs from 1 ahead of the rig to 0.3 behind it, so a wall counts shortly before
    // the camera reaches it.
    const bool hit = engine::Physics::CheckCapsule(rig.Position() + rig.Forward(),
                                                   rig.Position() - rig.Forward() * WallBehind, WallRadius, wallLayers);
    if (hit) {
        // Each hit renews the hold. Until it runs out the pull-in stays put, which keeps the
        // distance from flickering at a wall's edge.
        nextCollisionDetection = now + WallHold;
        // Heads for a quarter of the distance, 0.83 for 3.32, at twice the rate of the release
        // below.
        collisionDistance = engine::math::Lerp(collisionDistance, Distance() * 0.25f, 2.0f * deltaTime);
    } else if (now > nextCollisionDetection) {
        collisionDistance = engine::math::Lerp(collisionDistance, 0.0f, deltaTime);
    }
}

void CarFollowCamera::Deserialize(const engine::Json& data) {
    // The base's Deserialize is not called, so the run triggers stay as the constructor set them.
    style = engine::ReadEnum(data, "style", StyleNames, style);
    ReadSetup(data, "RallySetup", RallySetup);
    ReadSetup(data, "ArcadeSetup", ArcadeSetup);
    ReadSetup(data, "DriftSetup", DriftSetup);
    turboSmoothing = engine::JsonValue(data, "turboSmoothing", turboSmoothing);
    wallLayers = OstrelLib::Utils::ReadLayerMask(data, "wallLayers", wallLayers);
}

} // namespace Module::Cameras
