#pragma once

#include "cars/wheels/RoadTag.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TransformSnapshot.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

#include <array>
#include <optional>
#include <string>

namespace engine {
class Renderer;
class RigidBody;
class Transform;
} // namespace engine

namespace Module::Cars {

class CarController;
class SkidMarkSeam;

// One raycast wheel of a car, on the wheel's object under the car body. It has no ticks of its own: the car's
// wheel set drives it and writes the steering angle, torques, spring rate and grip into it. Each physics step it
// casts one ray down and pushes the car's body itself: spring and damper, tyre grip and braking, and drive.
// Data: {"steerable", "raycastLayers" (layer names), "visual" (name of the mesh object among the wheel's
// siblings), "radius", "suspensionDistance", "minSuspension", "garageRadius", "stiffness", "damper",
// "forwardGrip", "sidewaysGrip", "rollingFriction"}.
class Wheel : public engine::Component {
public:
    static constexpr const char* TypeName = "Wheel";
    // The ray starts this far above the wheel, along its up axis.
    static constexpr float rayOriginOffset = 1.0f;

    RoadTag roadTag = RoadTag::Road;
    bool steerable = false;
    // Everything but cars and what ignores rays, unless the asset says.
    int raycastLayers = 0;
    engine::Ref<engine::Transform> visual;
    float radius = 0.35f;
    float suspensionDistance = 0.1f;
    float orgSuspension = 0.1f;
    float orgRadius = 0.35f;
    float stiffness = 70000.0f;
    float orgStiffness = 70000.0f;
    float damper = 4300.0f;
    float orgDamper = 4300.0f;
    float forwardGrip = 0.62f;
    float _forwardGrip = 0.62f;
    float sidewaysGrip = 0.62f;
    float _sidewaysGrip = 0.62f;
    float rollingFriction = 0.0f;
    // 0..1: the share of the tyre's stopping force that always applies; the rest is left to the brakes.
    float _rollingFriction = 0.0f;
    // Travel and radius for menu and garage display.
    float minSuspension = 0.1f;
    float garageRadius = 0.32f;
    float RPM = 0.0f;
    float steerAngle = 0.0f;
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    bool isGrounded = false;
    std::array<engine::RaycastHit, 1> hitResults{};
    // Suspension compression as a share of the ray (0 in the air).
    float compressionDistance = 0.0f;
    float skidTotal = 0.0f;
    float SkidFactor = 0.0f;
    engine::Ray ray;
    // The wheel's down axis in the world when it woke; rays and spring forces keep this direction even when the car
    // turns over.
    engine::Vector3 downwards = engine::Vector3::Down();
    engine::Vector3 visualOrgPos;
    // A locked wheel shows no spin.
    bool locked = false;
    // The wheel-spin share of the engine torque.
    float burnoutFactor = 0.0f;
    float rayLength = 1.3f;
    float deltaTime = 0.02f;
    float spinAngle = 0.0f;
    float visualSteer = 0.0f;
    float burnoutRpm = 0.0f;
    float wheelCircumference = 0.35f * 6.2831855f;
    float randY = 0.0f;
    int lastSkid = -1;
    float lastFixedUpdateTime = 0.0f;

    // The wheel's axes in the world, read off one world rotation as the transform reads each of them.
    struct Axes {
        engine::Vector3 forward;
        engine::Vector3 right;
        engine::Vector3 up;

        static Axes Of(const engine::Quaternion& rotation);
    };

    Wheel();

    const engine::RaycastHit& Hit() const { return hitResults[0]; }
    engine::Transform& Self() const { return GetTransform(); }
    bool IsKinematic() const;
    bool IsSkidding() const { return isSkidding; }
    float SkidInstensity() const { return skidInstensity; }

    void Reset();
    void Steer(float angle) { steerAngle = angle; }
    void ApplyTorque(float torque) { motorTorque = torque; }
    void ApplyBrakeTorque(float torque) { brakeTorque = torque; }
    void ApplyRollingFriction(float force) { _rollingFriction = force; }
    // A spring rate above the wheel's own gets the stiff damping.
    void ChangeStiffness(float value);
    // The race set-up's travel and radius, or the display ones.
    void ChangeSuspension(bool toOrg) { suspensionDistance = toOrg ? orgSuspension : minSuspension; }
    void ChangeRadius(bool toOrg) { radius = toOrg ? orgRadius : garageRadius; }
    // Only the rear, non-steerable wheels lock.
    void LockWheel(bool value);
    void SetRPM(float rpm) { RPM = rpm; }

    // Per frame: the mesh placed on the last step's ray, the ground tag and, for the player's car, skid marks.
    // `drawnLayers` are the layers the cameras draw this frame (RenderSystem::DrawnLayers), asked once for all wheels.
    void OnUpdate(float frameDeltaTime, int drawnLayers);
    // The mesh on the ground or hanging in the air, spun and steered; presentation only, per frame. While no camera
    // draws a mesh that nothing else hangs on, it is moved only when something comes to draw it, to where this frame
    // would have put it.
    void PlaceVisual(float frameDeltaTime, int drawnLayers);
    // Per physics step: the ray, suspension and, for a race car, skid, tyre forces and spin; it moves no mesh.
    void OnFixedUpdate(float fixedDeltaTime);
    // The step of a recorded or scripted drive: ray, suspension, skid and marks, no forces of the tyre.
    void TutorialFixedUpdate(float fixedDeltaTime);
    // What the skid update reads of the wheel's car and body, alike for every wheel on them within a frame.
    struct CarReading {
        const CarController* car = nullptr;
        const engine::RigidBody* body = nullptr;
        bool taken = false;
        // The engine's torque spins the wheels up: a manual rev, the visuals at work or a car touching nothing.
        bool burnout = false;
        float torquePerWheel = 0.0f;
        float burnoutSlipEffect = 0.0f;
        float burnoutSlipTime = 0.0f;
        float speed = 0.0f;
    };

    // Per frame for a grounded wheel, with the wheel set's slide factors and grips and a reading of the car that
    // another of its wheels may have taken this frame (the wheel set's, for its wheels in turn); taken anew unless it
    // is of this wheel's car and body.
    void UpdateSkidFactor(CarReading& reading, float sideSlideFactor, float spinoutFactor, float sideSlideGrip,
                          float spinoutGrip);
    // The tyre's grip and braking on the body for the velocity of the contact point: sideways grip, the rolling
    // friction's share of the stopping force and a braking force of at most the rest of it, along the wheel's axes.
    engine::Vector3 TyreForce(const engine::Vector3& pointVelocity, const engine::Vector3& normal, float mass,
                              const Axes& axes) const;
    // The skid against the current road's skid-mark threshold, 0..1.
    float GetSkidIntensity() const;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // Where the mesh goes: on the ground below the wheel as the wheel and the mesh's parents stood when it was
    // placed, or at a local position already worked out.
    struct VisualPlace {
        bool onGround = false;
        // The wheel's local position when the mesh hangs on the wheel's own parent, whose snapshot then places the
        // wheel too; else the wheel's own snapshot.
        std::optional<engine::Vector3> wheelLocal;
        engine::TransformSnapshot wheelPose;
        engine::TransformSnapshot meshParentPose;
        engine::Vector3 drop;
        std::optional<float> lift;
        engine::Vector3 local;
    };

    // Both with the wheel's axes before a steered wheel turns for this step.
    void CastRay(const engine::Vector3& up);
    void Suspension(const engine::Vector3& up, const engine::Vector3& right);
    // A step's ray and suspension; the wheel's axes as the suspension left them.
    Axes CastAndSpring();
    // With the wheel's forward axis.
    void Skid(const engine::Vector3& forward);
    void Friction(const Axes& axes);
    void UpdateRPM();
    void UpdateGroundTag();
    void SkidMarks();
    bool ManualRevRunning() const;
    CarReading ReadCar() const;
    engine::Vector3 VisualLocalPosition() const;
    void MoveVisual();
    // A mesh with no other component and no child: only drawing shows where it is.
    bool VisualOnlyDrawn() const;

    engine::RigidBody* rb = nullptr;
    engine::Transform* rbTransform = nullptr;
    // The body's velocity at the ground point, as the suspension finds it; the friction later in the same step takes
    // it from here, since forces only gather until the physics step.
    engine::Vector3 groundPointVelocity;
    engine::Ref<CarController> car;
    SkidMarkSeam* skidMarkRenderer = nullptr;
    // Resolved at wake-up, once the car's whole hierarchy exists.
    std::string visualName;
    bool isSkidding = false;
    float skidInstensity = 0.0f;
    VisualPlace visualPlace;
    bool visualOwed = false;
    // The renderer holds the work that moves the mesh and has not done it yet: handing it over again changes nothing.
    bool placementHanded = false;
    engine::Ref<engine::Renderer> visualRenderer;
    // The mesh object's component count when it had only its filter and renderers; 0 when it had more.
    std::size_t visualPlainComponents = 0;
};

} // namespace Module::Cars
