#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/physics/PlacementStamp.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class btCollisionShape;
class btRigidBody;
class btTransform;
class btVector3;

namespace engine::bullet {
class BodyShape;
}

namespace engine {

class Collider;
class PhysicsWorld;

// What the vector given to AddForce and its kin measures: a force (N) or an acceleration (m/s², mass ignored) acts
// over the next step; an impulse (N s) or a velocity change (m/s, mass ignored) changes the velocity at once. For
// torques read N m, rad/s², N m s and rad/s.
enum class ForceUnit { Newton, MetrePerSecondSquared, NewtonSecond, MetrePerSecond };
// Kept for the drawing back end; the simulation does not use it.
enum class RigidBodyInterpolation { None, Interpolate, Extrapolate };
// Every continuous mode turns on Bullet's swept-sphere motion clamping for fast bodies.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Makes its object move under physics. Its colliders are those on its object and descendants (see Collider); the
// centre of mass and inertia come from them unless set. After each step the object's transform follows the body;
// a transform moved by game code moves the body there (a teleport: the velocity is kept), as do SetPosition and
// SetRotation at once. A kinematic body moves only by MovePosition and MoveRotation (or its transform) and pushes
// dynamic bodies without being pushed.
//
// Drag as the engine has it: every step, velocity *= clamp01(1 - drag * dt) and angular velocity
// *= clamp01(1 - angularDrag * dt), applied to the velocity the step starts from, before the step's forces, gravity
// and contacts. The angular speed is capped at MaxAngularVelocity (7 rad/s unless set) after each step.
//
// Data: {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "interpolation", "collisionDetectionMode"
// (names or numbers), "centerOfMass", "inertiaTensor" ([x, y, z], set explicitly when present),
// "maxAngularVelocity"}.
class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    float Mass() const { return mass; }
    // At least 1e-7.
    void SetMass(float value);
    float Drag() const { return drag; }
    void SetDrag(float value);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    bool IsKinematic() const { return isKinematic; }
    void SetIsKinematic(bool value);
    RigidBodyInterpolation Interpolation() const { return interpolation; }
    void SetInterpolation(RigidBodyInterpolation value) { interpolation = value; }
    // The object's pose before and after the body's last physics step, for drawing in between; none before its
    // first step.
    struct StepPoses {
        Vector3 previousPosition;
        Quaternion previousRotation;
        Vector3 latestPosition;
        Quaternion latestRotation;
    };
    const std::optional<StepPoses>& LastStepPoses() const { return stepPoses; }
    CollisionDetectionMode GetCollisionDetectionMode() const { return detectionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode value);
    float MaxAngularVelocity() const { return maxAngularVelocity; }
    void SetMaxAngularVelocity(float value);

    // In the object's local space (unscaled frame).
    Vector3 CenterOfMass() const { return centerOfMass; }
    void SetCenterOfMass(const Vector3& value);
    void ResetCenterOfMass();
    Vector3 WorldCenterOfMass() const;
    // The diagonal of the inertia tensor about the centre of mass, in the object's axes (kg m²). Computed from the
    // colliders as solids of uniform density sharing the mass by bounding-box volume (a unit cube's without any).
    Vector3 InertiaTensor() const { return inertiaTensor; }
    void SetInertiaTensor(const Vector3& value);
    void ResetInertiaTensor();

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& value);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& value);
    // The object's pose as the body has it.
    Vector3 Position() const;
    void SetPosition(const Vector3& value);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& value);
    // Where the body goes during the next step: a kinematic body travels there (and pushes what is in the way), a
    // dynamic one is put there.
    void MovePosition(const Vector3& value);
    void MoveRotation(const Quaternion& value);

    // Ignored for kinematic bodies and bodies that are not in the world; wake the body otherwise.
    void AddForce(const Vector3& force, ForceUnit mode = ForceUnit::Newton);
    void AddRelativeForce(const Vector3& force, ForceUnit mode = ForceUnit::Newton);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceUnit mode = ForceUnit::Newton);
    void AddTorque(const Vector3& torque, ForceUnit mode = ForceUnit::Newton);
    // The world velocity of the body's material at a world point.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // Sweeps the body's colliders along the direction; the nearest hit of something the body would collide with.
    bool SweepTest(const Vector3& direction, RaycastHit& hit, float maxDistance = Physics::Infinity,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // A sleeping body is not simulated until something touches it, a force reaches it or it is woken.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void Deserialize(const Json& data) override;

    // One collider's share of the mass properties, in the body's frame.
    struct MassPiece {
        Vector3 center;
        Quaternion rotation;
        float volume = 0.0f;
        Vector3 inertiaPerMass; // about its own centre, in its own axes
        float share = 0.0f;     // of the body's volume, and so of its mass
        Vector3 ownInertia;     // its share of the inertia per mass about its own centre, on the body's axes
    };

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Collider;
    friend class ContactTracker;
    friend class PhysicsWorld;
    friend struct PhysicsHandle;

    // Rebuilds the compound shape, mass properties and settings, and puts the body back into the world.
    void Rebuild();
    // The inertia per unit of mass about the centre of mass, and the tensor from it unless one was set.
    void SetInertiaPerMass(const Vector3& value);
    // The shape of each collider with a shape, where it sits on the body.
    std::vector<std::pair<const btCollisionShape*, Placement>> ChildShapes() const;
    // The mass and the inertia about the body's own axes; ApplyMassProperties also turns the inertia into the world.
    void SetBulletMass();
    void ApplyMassProperties();
    // Bullet keeps gravity as a weight, so it is set again after the mass.
    void ApplyGravity(const PhysicsWorld& world);
    // The ball swept for continuous detection, from the shapes' bounds about the centre of mass.
    void MeasureSweepBall();
    void ApplySettings();
    // Puts the body at the object pose; a teleport for a dynamic body.
    void PlaceBody(const Vector3& position, const Quaternion& rotation);
    void RememberPlacement();
    // The world transform of a compound child; false when there is none.
    bool ChildWorldTransform(int childIndex, btTransform& where) const;
    Collider* ColliderAt(int childIndex) const;
    // The object pose the body has, and where a collider placed relative to it is in the world.
    Placement ObjectPose() const;
    void ApplyForce(const Vector3& force, const Vector3* position, ForceUnit mode);
    // Sets a velocity on the body, or keeps it for when the body joins the world; a kinematic body has none to set.
    void SetMotion(const Vector3& value, Vector3& stored, void (btRigidBody::*set)(const btVector3&), const char* what);

    // Whether the body and its parts are placed as their transforms and layers say, known without working the
    // placements out: nothing they hang from moved and no layer changed since they were last found so.
    bool InPlace() const;
    void StampPlacement();
    // World-side steps.
    void SyncFromTransform();
    void PrepareStep(float deltaTime);
    void FinishStep();
    // Continuous detection: a body that would have passed through something this step is put back at the hit.
    void StopAtFirstHit();

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float maxAngularVelocity = 7.0f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidBodyInterpolation interpolation = RigidBodyInterpolation::None;
    CollisionDetectionMode detectionMode = CollisionDetectionMode::Discrete;
    Vector3 centerOfMass;
    Vector3 inertiaTensor = Vector3::One();
    bool explicitCenterOfMass = false;
    bool explicitInertiaTensor = false;
    Vector3 inertiaPerMass = Vector3::One() / 6.0f; // the colliders' inertia for a mass of 1
    // The motion while the body is not in the world.
    Vector3 velocity;
    Vector3 angularVelocity;

    bool inWorld = false;
    std::unique_ptr<bullet::BodyShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> parts;    // colliders that are part of the body, in the order they joined
    std::vector<Collider*> children; // those with a shape, by compound child index
    // Theirs, measured when the compound is built: a moving centre of mass changes only where they sit from it.
    std::vector<MassPiece> massPieces;
    std::vector<Collider*> triggers; // standalone triggers that move with the body
    PhysicsHandle handle;
    Placement placed;           // the object pose the body was last put at or wrote
    PlacementStamp placedStamp; // when placed was last found current
    std::optional<Vector3> movePosition;
    std::optional<Quaternion> moveRotation;
    Vector3 stepStartVelocity;
    Vector3 stepStartCenter; // the middle of the body's shapes when the step began
    float ccdRadius = 0.0f;  // the body's thinnest half-size with continuous detection, else 0
    Vector3 ccdCenter;       // the middle of the body's shapes, in the body's own frame
    Vector3 stepStartPosition;
    Quaternion stepStartRotation;
    std::optional<StepPoses> stepPoses;
};

} // namespace engine
