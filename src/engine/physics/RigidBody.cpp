/*
 * Keeps one btRigidBody in step with a scene object, its colliders and its mass settings. Bullet
 * puts a body's origin at its centre of mass, while the object's pose is that of its transform, so
 * PlaceBody adds the turned centre on the way in and ObjectPose takes it off on the way out.
 * Rebuild makes the shapes, mass data and compound from the parts; until it has run there is no
 * Bullet body, and the setters only store values for it. Around each simulation step PrepareStep
 * must run before Bullet and FinishStep after it, which writes the result back to the transform.
 * Moves made through the transform reach Bullet by SyncFromTransform, which tells them from the
 * body's own by the remembered placement and stamps.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BodyShape.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConvexSweep.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Wake.h"
#include "engine/render/JsonVectors.h"

#include <algorithm>
#include <cmath>

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// Keeps the mass above zero, because Bullet takes a mass of zero to mean a body that cannot move.
constexpr float MinimumMass = 1e-7f;
// Below these speeds (m/s, rad/s) for a while a body falls asleep.
constexpr float SleepLinearSpeed = 0.1f;
constexpr float SleepAngularSpeed = 0.1f;

constexpr std::array<const char*, 3> InterpolationNames{"None", "Interpolate", "Extrapolate"};
constexpr std::array<const char*, 4> DetectionNames{"Discrete", "Continuous", "ContinuousDynamic",
                                                    "ContinuousSpeculative"};

// The share of its velocity a body keeps over one step of drag.
float DragKeeps(float drag, float deltaTime) {
    // With drag 2 and a step of 0.02 s the body keeps 0.96 of its velocity. From drag 50 on it
    // keeps nothing: without the lower bound the factor would turn negative and throw the body
    // backwards.
    return std::clamp(1.0f - drag * deltaTime, 0.0f, 1.0f);
}

using Piece = RigidBody::MassPiece;

// Stands in the shape's bounding box for its volume, and asks for the inertia at mass 1 so that it
// can be scaled later by any mass. The floor on the volume keeps flat shapes from giving a total
// of zero, by which MeasureAll would divide. The share and the inertia in the body's axes are left
// for MeasureAll, which knows the other pieces.
Piece Measure(const btCollisionShape& shape, const Placement& placement) {
    btVector3 min, max;
    shape.getAabb(btTransform::getIdentity(), min, max);
    const btVector3 size = max - min;
    btVector3 inertia;
    shape.calculateLocalInertia(1.0f, inertia);
    return {.center = placement.position,
            .rotation = placement.rotation,
            .volume = std::max(size.x() * size.y() * size.z(), 1e-9f),
            .inertiaPerMass = FromBt(inertia),
            .share = 0.0f,
            .ownInertia = {}};
}

float TotalVolume(const std::vector<Piece>& pieces) {
    float total = 0.0f;
    for (const Piece& piece : pieces) {
        total += piece.volume;
    }
    return total;
}

// The pieces of the colliders that have a shape, each with its share of the body and its own inertia turned into
// the body's axes (the off-diagonal terms dropped), which stand wherever the centre of mass moves.
std::vector<Piece> MeasureAll(const std::vector<std::pair<const btCollisionShape*, Placement>>& shapes) {
    std::vector<Piece> pieces;
    pieces.reserve(shapes.size());
    for (const auto& [shape, placement] : shapes) {
        pieces.push_back(Measure(*shape, placement));
    }
    const float totalVolume = TotalVolume(pieces);
    for (Piece& piece : pieces) {
        // Mass is spread by volume: pieces of volume 1 and 3 get shares of 0.25 and 0.75.
        piece.share = piece.volume / totalVolume;
        const btMatrix3x3 turn(ToBt(piece.rotation));
        // Bullet's scaled multiplies the columns, so this is R · diag(inertia · share) · Rᵀ, the
        // piece's inertia seen in the body's axes. A piece turned a quarter about z thus swaps its
        // x and y terms.
        const btMatrix3x3 inertia = turn.scaled(ToBt(piece.inertiaPerMass) * piece.share) * turn.transpose();
        piece.ownInertia = {inertia[0][0], inertia[1][1], inertia[2][2]};
    }
    return pieces;
}

// The inertia diagonal of the pieces about the centre of mass, per unit of total mass: each piece's own moved by the
// parallel-axis rule. A body without shapes is a unit cube.
Vector3 InertiaPerMass(const std::vector<Piece>& pieces, const Vector3& centerOfMass) {
    if (pieces.empty()) {
        // A cube of side 1 has (1² + 1²) / 12 = 1/6 of its mass about each axis through its
        // middle.
        return Vector3::One() / 6.0f;
    }
    btVector3 sum(0.0f, 0.0f, 0.0f);
    for (const Piece& piece : pieces) {
        const btVector3 own = ToBt(piece.ownInertia);
        const btVector3 offset = ToBt(piece.center - centerOfMass);
        for (int axis = 0; axis < 3; ++axis) {
            // Only the distance from the axis counts, so the offset along it is taken off. A piece
            // with share 0.5 at offset (2, 0, 0) adds nothing about x and 0.5 · 4 = 2 about y and
            // z.
            sum[axis] += own[axis] + piece.share * (offset.length2() - offset[axis] * offset[axis]);
        }
    }
    return FromBt(sum);
}

} // namespace

RigidBody::RigidBody() {
    // Rebuild gives Bullet the address of this handle as the body's user pointer, so the way from
    // a Bullet body back to this object depends on the handle staying where it is.
    handle.rigidBody = this;
}

RigidBody::~RigidBody() {
    // The world may already be gone when the body is destroyed, and a body not in it has nothing
    // to take out.
    if (auto* world = PhysicsWorld::Instance(); world && inWorld) {
        world->RemoveBody(*this);
    }
}

void RigidBody::OnEnable() {
    if (auto* world = PhysicsWorld::Instance()) {
        world->AddBody(*this);
    }
}

void RigidBody::OnDisable() {
    if (auto* world = PhysicsWorld::Instance()) {
        world->RemoveBody(*this);
    }
}

// A value that is NaN or infinite leaves the mass as it was; zero and negative values become the
// minimum. An inertia tensor worked out from the shapes grows with the mass, while one set
// explicitly stays.
void RigidBody::SetMass(float value) {
    mass = std::isfinite(value) ? std::max(value, MinimumMass) : mass;
    if (!explicitInertiaTensor) {
        inertiaTensor = inertiaPerMass * mass;
    }
    ApplyMassProperties();
}

// Needs no call to Bullet: PrepareStep reads the drag afresh at each step.
void RigidBody::SetDrag(float value) {
    drag = std::max(value, 0.0f);
}
void RigidBody::SetAngularDrag(float value) {
    angularDrag = std::max(value, 0.0f);
}
// Takes effect in FinishStep, which shortens a faster spin after the step.
void RigidBody::SetMaxAngularVelocity(float value) {
    maxAngularVelocity = std::max(value, 0.0f);
}

void RigidBody::SetUseGravity(bool value) {
    useGravity = value;
    ApplySettings();
}

// Outside the world Rebuild returns at once, so there only the flag changes.
void RigidBody::SetIsKinematic(bool value) {
    if (isKinematic != value) {
        isKinematic = value;
        // Bullet wants a body out of the world while it changes between kinematic and dynamic.
        Rebuild();
    }
}

// ApplySettings measures the sweep ball again, and a radius of zero is what turns the sweep off in
// Discrete mode.
void RigidBody::SetCollisionDetectionMode(CollisionDetectionMode value) {
    detectionMode = value;
    ApplySettings();
}

// Setting a centre makes it explicit, so later rebuilds keep it instead of averaging the pieces.
// Setting the same explicit centre again costs nothing. Without a body in the world the value is
// stored and the full Rebuild is left to decide whether it can build.
void RigidBody::SetCenterOfMass(const Vector3& value) {
    if (explicitCenterOfMass && value == centerOfMass) {
        return;
    }
    if (!body || !inWorld) {
        centerOfMass = value;
        explicitCenterOfMass = true;
        Rebuild();
        return;
    }
    // Only the shapes' offsets from the centre and the inertia about it change: the body keeps its shapes, its
    // velocity and its contacts (a car moves its centre of mass every frame).
    const Placement pose = ObjectPose();
    // The pose had to be read before this line, since ObjectPose takes the centre off the Bullet
    // origin. If the centre goes from (0, 0, 0) to (0, -0.5, 0) on an unturned body, the Bullet
    // origin drops by 0.5 and each child's offset rises by 0.5, so the shapes stay where they are
    // in the world.
    centerOfMass = value;
    explicitCenterOfMass = true;
    for (const Collider* child : children) {
        compound->updateChildTransform(child->childIndex,
                                       ToBt(child->placed.position - centerOfMass, child->placed.rotation), false);
    }
    compound->recalculateLocalAabb();
    SetInertiaPerMass(InertiaPerMass(massPieces, centerOfMass));
    // The other settings stand, and placing the body works the world inertia out anew.
    SetBulletMass();
    if (const auto* world = PhysicsWorld::Instance()) {
        ApplyGravity(*world);
    }
    // The middle of the shapes is kept relative to the centre of mass, so it has shifted too.
    MeasureSweepBall();
    PlaceBody(pose.position, pose.rotation);
}

// The pointers are borrowed from the colliders and hold only until the next Rebuild replaces the
// shapes. None is null, because children holds just the parts that got a shape.
std::vector<std::pair<const btCollisionShape*, Placement>> RigidBody::ChildShapes() const {
    std::vector<std::pair<const btCollisionShape*, Placement>> shapes;
    shapes.reserve(children.size());
    for (const Collider* child : children) {
        shapes.emplace_back(child->shape.get(), child->placed);
    }
    return shapes;
}

// Updates the engine's own numbers only; the caller must hand them to Bullet afterwards, through
// SetBulletMass or ApplyMassProperties.
void RigidBody::SetInertiaPerMass(const Vector3& value) {
    inertiaPerMass = value;
    if (!explicitInertiaTensor) {
        inertiaTensor = inertiaPerMass * mass;
    }
}

// The new centre comes from Rebuild's average over the pieces. Outside the world the old value
// stays in place until a rebuild there.
void RigidBody::ResetCenterOfMass() {
    explicitCenterOfMass = false;
    Rebuild();
}

Vector3 RigidBody::WorldCenterOfMass() const {
    if (body) {
        return FromBt(body->getCenterOfMassPosition());
    }
    return GetTransform().Position() + GetTransform().Rotation() * centerOfMass;
}

// The tensor is the diagonal in the body's axes, and signs are dropped. It no longer follows the
// mass or the shapes until ResetInertiaTensor. A component of zero gives Bullet an inverse inertia
// of zero, so torque does not turn the body about that axis.
void RigidBody::SetInertiaTensor(const Vector3& value) {
    inertiaTensor = {std::abs(value.x), std::abs(value.y), std::abs(value.z)};
    explicitInertiaTensor = true;
    ApplyMassProperties();
}

void RigidBody::ResetInertiaTensor() {
    explicitInertiaTensor = false;
    inertiaTensor = inertiaPerMass * mass;
    ApplyMassProperties();
}

Vector3 RigidBody::Velocity() const {
    return body ? FromBt(body->getLinearVelocity()) : velocity;
}

void RigidBody::SetVelocity(const Vector3& value) {
    SetMotion(value, velocity, &btRigidBody::setLinearVelocity, "velocity");
}

Vector3 RigidBody::AngularVelocity() const {
    return body ? FromBt(body->getAngularVelocity()) : angularVelocity;
}

void RigidBody::SetAngularVelocity(const Vector3& value) {
    SetMotion(value, angularVelocity, &btRigidBody::setAngularVelocity, "angular velocity");
}

// The stored value serves only while there is no Bullet body: Rebuild passes it on when it first
// creates one, and from then on Bullet holds the true velocity. On a kinematic body the value is
// dropped, since its velocity follows from how it is moved.
void RigidBody::SetMotion(const Vector3& value, Vector3& stored, void (btRigidBody::*set)(const btVector3&),
                          const char* what) {
    if (!value.IsFinite()) {
        Log::Error("RigidBody on '{}': {} is not finite; ignored", GetSceneObject().Name(), what);
    } else if (!body) {
        stored = value;
    } else if (!isKinematic) {
        ((*body).*set)(ToBt(value));
        // Bullet does not move a sleeping body, so a new velocity would show no effect until
        // something else woke it.
        bullet::Wake(*body);
    }
}

// The inverse of PlaceBody. With the Bullet origin at (0, 1, 0), a centre of mass of (0, -0.5, 0)
// and no rotation, the object stands at (0, 1.5, 0). While a body exists its pose is the one that
// counts, even if the transform has not caught up yet.
Placement RigidBody::ObjectPose() const {
    Placement pose;
    if (body) {
        const btTransform& where = body->getWorldTransform();
        pose.rotation = FromBt(where.getRotation());
        pose.position = FromBt(where.getOrigin()) - pose.rotation * centerOfMass;
    } else {
        pose.position = GetTransform().Position();
        pose.rotation = GetTransform().Rotation();
    }
    return pose;
}

Vector3 RigidBody::Position() const {
    return ObjectPose().position;
}
Quaternion RigidBody::Rotation() const {
    return ObjectPose().rotation;
}

// The transform is written along with the body and then remembered, so that SyncFromTransform does
// not take this for a move from outside and place the body a second time.
void RigidBody::SetPosition(const Vector3& value) {
    GetTransform().SetPosition(value);
    if (body) {
        PlaceBody(value, Rotation());
        RememberPlacement();
    }
}

void RigidBody::SetRotation(const Quaternion& value) {
    const Quaternion rotation = value.Normalized();
    GetTransform().SetRotation(rotation);
    if (body) {
        PlaceBody(Position(), rotation);
        RememberPlacement();
    }
}

// Only notes the target; the next PrepareStep applies and clears it, so of several calls between
// two steps the last one counts.
void RigidBody::MovePosition(const Vector3& value) {
    movePosition = value;
}
void RigidBody::MoveRotation(const Quaternion& value) {
    moveRotation = value.Normalized();
}

void RigidBody::AddForce(const Vector3& force, ForceUnit mode) {
    ApplyForce(force, nullptr, mode);
}

void RigidBody::AddRelativeForce(const Vector3& force, ForceUnit mode) {
    ApplyForce(Rotation() * force, nullptr, mode);
}

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceUnit mode) {
    ApplyForce(force, &position, mode);
}

// Forces gather in Bullet until the step uses them, whereas impulses change the velocity at once.
// Kinematic bodies and bodies not yet built ignore both.
void RigidBody::ApplyForce(const Vector3& force, const Vector3* position, ForceUnit mode) {
    if (!body || isKinematic) {
        return;
    }
    if (!force.IsFinite() || (position && !position->IsFinite())) {
        Log::Error("RigidBody on '{}': a force that is not finite; ignored", GetSceneObject().Name());
        return;
    }
    // For these units the value is an acceleration or a change of speed. Multiplying by the mass
    // cancels Bullet's division by it: 3 m/s² on a mass of 2 becomes a force of 6 N.
    const bool massIgnored = mode == ForceUnit::MetrePerSecondSquared || mode == ForceUnit::MetrePerSecond;
    const btVector3 applied = ToBt(massIgnored ? force * mass : force);
    // Bullet wants the point relative to the centre of mass, in world axes. A zero arm gives no
    // torque, which is how a force without a position pushes without turning.
    const btVector3 arm = position ? ToBt(*position) - body->getCenterOfMassPosition() : btVector3(0, 0, 0);
    if (mode == ForceUnit::NewtonSecond || mode == ForceUnit::MetrePerSecond) {
        body->applyImpulse(applied, arm);
    } else {
        body->applyForce(applied, arm);
    }
    bullet::Wake(*body);
}

void RigidBody::AddTorque(const Vector3& torque, ForceUnit mode) {
    if (!body || isKinematic) {
        return;
    }
    if (!torque.IsFinite()) {
        Log::Error("RigidBody on '{}': a torque that is not finite; ignored", GetSceneObject().Name());
        return;
    }
    btVector3 applied = ToBt(torque);
    if (mode == ForceUnit::MetrePerSecondSquared || mode == ForceUnit::MetrePerSecond) {
        // Inertia ignored: the torque that gives this angular acceleration or change.
        const btMatrix3x3& turn = body->getWorldTransform().getBasis();
        // R · diag(inertia) · Rᵀ is the inertia in world axes. Bullet later multiplies by its
        // inverse, which leaves the acceleration that was asked for.
        applied = turn.scaled(ToBt(inertiaTensor)) * turn.transpose() * applied;
    }
    if (mode == ForceUnit::NewtonSecond || mode == ForceUnit::MetrePerSecond) {
        body->applyTorqueImpulse(applied);
    } else {
        body->applyTorque(applied);
    }
    bullet::Wake(*body);
}

// The point moves with the centre of mass plus spin × arm: a spin of (0, 0, 2) adds (0, 2, 0) to
// the velocity at a point one unit along x from the centre.
Vector3 RigidBody::GetPointVelocity(const Vector3& worldPoint) const {
    return Velocity() + Vector3::Cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

// Sweeps the convex children one by one and keeps the nearest hit; children that are not convex
// take no part. The hit is written only when the answer is true.
bool RigidBody::SweepTest(const Vector3& direction, RaycastHit& hit, float maxDistance,
                          QueryTriggerInteraction triggers) {
    auto* world = PhysicsWorld::Instance();
    if (!world || !body) {
        return false;
    }
    auto cast = PrepareCast(WorldCenterOfMass(), direction, maxDistance);
    if (!cast) {
        return false;
    }
    QueryFilter filter = QueryFilter::For(Physics::AllLayers, triggers);
    filter.ignoreBody = this;
    std::optional<SweepCallback> nearest;
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        const btCollisionShape* shape = compound->getChildShape(i);
        if (!shape->isConvex()) {
            continue;
        }
        // Child i of the compound is children[i], because Rebuild fills both in the same order.
        // Each child is filtered by the layer of its own collider's object, not the body's.
        filter.collidesWithLayers =
            LayerCollisionMatrix::Bits(children[static_cast<std::size_t>(i)]->GetSceneObject().Layer());
        const btTransform from = body->getWorldTransform() * compound->getChildTransform(i);
        btTransform to = from;
        // Only the origin moves, so the shape keeps its rotation along the whole sweep.
        to.setOrigin(from.getOrigin() + cast->direction * cast->length);
        SweepCallback callback(filter, cast->direction);
        bullet::ConvexSweep(world->Bullet(), *static_cast<const btConvexShape*>(shape), from, to, callback);
        // The children share one cast length, so their fractions compare directly; on a tie the
        // earlier child wins.
        if (callback.collider && (!nearest || callback.m_closestHitFraction < nearest->m_closestHitFraction)) {
            nearest = callback;
        }
    }
    if (!nearest) {
        return false;
    }
    // The fraction becomes a distance: 0.25 of a cast of length 8 is a hit at 2.
    hit = MakeHit(*nearest->collider, nearest->point, nearest->normal, nearest->m_closestHitFraction * cast->length,
                  nearest->triangle);
    return true;
}

// The velocities are cleared first, or the body would carry on with them when woken. Kinematic
// bodies are left out because ApplySettings holds them in a state that never sleeps.
void RigidBody::Sleep() {
    if (body && !isKinematic) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->forceActivationState(ISLAND_SLEEPING);
    }
}

void RigidBody::WakeUp() {
    if (body) {
        // Without the true, Bullet ignores the call for kinematic bodies.
        body->activate(true);
    }
}

bool RigidBody::IsSleeping() const {
    return body && body->getActivationState() == ISLAND_SLEEPING;
}

// Each field's current value is its fallback, and the same lower limits hold as in the setters.
// Only the fields are written here: Bullet gets them when Rebuild or ApplySettings next runs.
void RigidBody::Deserialize(const Json& data) {
    mass = std::max(JsonValue(data, "mass", mass), MinimumMass);
    drag = std::max(JsonValue(data, "drag", drag), 0.0f);
    angularDrag = std::max(JsonValue(data, "angularDrag", angularDrag), 0.0f);
    maxAngularVelocity = std::max(JsonValue(data, "maxAngularVelocity", maxAngularVelocity), 0.0f);
    useGravity = JsonValue(data, "useGravity", useGravity);
    isKinematic = JsonValue(data, "isKinematic", isKinematic);
    interpolation = ReadEnum(data, "interpolation", InterpolationNames, interpolation);
    detectionMode = ReadEnum(data, "collisionDetectionMode", DetectionNames, detectionMode);
    if (auto center = data.contains("centerOfMass") ? JsonToVector3(data["centerOfMass"]) : std::nullopt) {
        centerOfMass = *center;
        // Marks the centre as given, so that Rebuild does not replace it with the average of the
        // pieces.
        explicitCenterOfMass = true;
    }
    if (auto inertia = data.contains("inertiaTensor") ? JsonToVector3(data["inertiaTensor"]) : std::nullopt) {
        inertiaTensor = {std::abs(inertia->x), std::abs(inertia->y), std::abs(inertia->z)};
        explicitInertiaTensor = true;
    }
}

// Makes everything that depends on the parts anew, in an order that matters: placements, shapes,
// shares of mass, centre of mass, inertia about that centre, then the compound with its offsets
// from it. The body is out of the world meanwhile. An existing btRigidBody is kept and given the
// new compound, so its velocity survives, but it is placed where the transform stands.
void RigidBody::Rebuild() {
    auto* world = PhysicsWorld::Instance();
    if (!world || !inWorld) {
        return;
    }
    if (body) {
        world->RemoveBodyObject(*body);
    }
    // The old shapes stay alive until the body holds the new compound.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
    std::uint32_t layers = 0;
    children.clear();
    for (Collider* part : parts) {
        world->WakeTouching(*part);
        retired.push_back(std::move(part->shape));
        // The placement comes before the shape, which is made at the placement's scale.
        part->placed = part->PlacementIn(&GetTransform());
        part->shape = part->CreateShape(part->placed.scale, true);
        // Parts without a shape keep -1. The others get their position in children, which is also
        // their index in the compound, and the lookups by child index rely on the two agreeing.
        part->childIndex = -1;
        if (part->shape) {
            part->shape->setUserPointer(part);
            part->childIndex = static_cast<int>(children.size());
            children.push_back(part);
            layers |= LayerCollisionMatrix::Bits(part->placed.layer);
        }
    }
    massPieces = MeasureAll(ChildShapes());
    if (!explicitCenterOfMass) {
        Vector3 weighted;
        for (const Piece& piece : massPieces) {
            // A mean weighted by mass: shares of 0.25 at x = 0 and 0.75 at x = 4 put the centre at
            // x = 3.
            weighted += piece.center * piece.share;
        }
        centerOfMass = weighted;
    }
    SetInertiaPerMass(InertiaPerMass(massPieces, centerOfMass));
    auto shapes = std::make_unique<bullet::BodyShape>(static_cast<int>(children.size()));
    for (Collider* child : children) {
        shapes->addChildShape(ToBt(child->placed.position - centerOfMass, child->placed.rotation), child->shape.get());
    }
    if (body) {
        body->setCollisionShape(shapes.get());
    } else {
        // No motion state is given; FinishStep reads the pose from the body itself.
        body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shapes.get()));
        body->setUserPointer(&handle);
        body->setLinearVelocity(ToBt(velocity));
        body->setAngularVelocity(ToBt(angularVelocity));
    }
    // Frees the old compound, which the body has just let go of. The old child shapes in retired
    // outlive it, as they go only when the function ends.
    compound = std::move(shapes);
    handle.layers = layers;
    handle.dynamic = !isKinematic;
    // Must come before PlaceBody, which is given the placement remembered here.
    RememberPlacement();
    PlaceBody(placed.position, placed.rotation);
    ApplySettings();
    world->AddBodyObject(*body);
}

void RigidBody::SetBulletMass() {
    // A kinematic body gets zero mass and inertia, so that contacts and forces cannot move it.
    body->setMassProps(isKinematic ? 0.0f : mass, isKinematic ? btVector3(0, 0, 0) : ToBt(inertiaTensor));
}

void RigidBody::ApplyMassProperties() {
    if (!body) {
        return;
    }
    SetBulletMass();
    // setMassProps stores the inertia in the body's axes only; this turns it into world axes for
    // the current rotation.
    body->updateInertiaTensor();
}

// Gravity is set for each body by itself, so one with it switched off can share the world with the
// rest.
void RigidBody::ApplyGravity(const PhysicsWorld& world) {
    body->setGravity(useGravity && !isKinematic ? ToBt(world.Gravity()) : btVector3(0, 0, 0));
}

void RigidBody::MeasureSweepBall() {
    ccdRadius = 0.0f;
    if (detectionMode != CollisionDetectionMode::Discrete && compound->getNumChildShapes() > 0) {
        btVector3 min, max;
        compound->OwnBounds(min, max);
        const btVector3 half = (max - min) * 0.5f;
        // The smallest half-extent gives a ball that fits between the closest faces of the bounds:
        // a box of 2 × 1 × 4 gets a radius of 0.5.
        ccdRadius = std::min({half.x(), half.y(), half.z()});
        ccdCenter = FromBt((max + min) * 0.5f);
    }
}

void RigidBody::ApplySettings() {
    auto* world = PhysicsWorld::Instance();
    if (!body || !world) {
        return;
    }
    ApplyMassProperties();
    // Read after ApplyMassProperties, because setMassProps itself sets or clears Bullet's static
    // flag according to the mass.
    int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(isKinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
    // No gyroscopic term: the engine's bodies do not precess on their own.
    body->setFlags(useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    ApplyGravity(*world);
    body->setFriction(PhysicsWorld::Friction);
    body->setRestitution(0.0f);
    body->setSleepingThresholds(SleepLinearSpeed, SleepAngularSpeed);
    // A kinematic body must stay awake to be moved by its target. Once it is dynamic again that
    // state has to be lifted by force, as Bullet's plain setter refuses to leave it; a dynamic
    // body that is asleep is not disturbed.
    if (isKinematic) {
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else if (body->getActivationState() == DISABLE_DEACTIVATION) {
        body->forceActivationState(ACTIVE_TAG);
    }
    MeasureSweepBall();
}

// Puts the body there at once, with no motion in between, and wakes it so that it reacts to its
// new surroundings. The bounds are refreshed here so that queries made before the next step find
// it in the new place.
void RigidBody::PlaceBody(const Vector3& position, const Quaternion& rotation) {
    body->setCenterOfMassTransform(ToBt(position + rotation * centerOfMass, rotation));
    body->activate(true);
    if (auto* world = PhysicsWorld::Instance()) {
        world->UpdateBounds(*body);
    }
}

void RigidBody::RememberPlacement() {
    placed.position = GetTransform().Position();
    placed.rotation = GetTransform().Rotation();
}

// On false the transform passed in is left untouched.
bool RigidBody::ChildWorldTransform(int childIndex, btTransform& where) const {
    if (!body || childIndex < 0 || childIndex >= compound->getNumChildShapes()) {
        return false;
    }
    where = body->getWorldTransform() * compound->getChildTransform(childIndex);
    return true;
}

Collider* RigidBody::ColliderAt(int childIndex) const {
    return childIndex >= 0 && childIndex < static_cast<int>(children.size())
               ? children[static_cast<std::size_t>(childIndex)]
               : nullptr;
}

// Holds while no stamp taken by StampPlacement, for the body or for a part, has gone stale. It
// lets SyncFromTransform return without working out a single placement.
bool RigidBody::InPlace() const {
    return placedStamp.Holds(GetTransform()) && std::all_of(parts.begin(), parts.end(), [](const Collider* part) {
               return part->placedStamp.Holds(part->GetTransform());
           });
}

void RigidBody::StampPlacement() {
    placedStamp.Take(GetTransform());
    for (Collider* part : parts) {
        part->placedStamp.Take(part->GetTransform());
    }
}

void RigidBody::SyncFromTransform() {
    if (!body || InPlace()) {
        return;
    }
    const Vector3 position = GetTransform().Position();
    const Quaternion rotation = GetTransform().Rotation();
    // Starts from a copy so that only position and rotation can differ in the comparison.
    Placement now = placed;
    now.position = position;
    now.rotation = rotation;
    if (!(now == placed)) {
        PlaceBody(position, rotation);
        placed = now;
    }
    // The parts are compared relative to the body's transform, so moving the whole object does not
    // count. A part moved against the body changes the compound and the mass data, hence the full
    // Rebuild.
    const bool partsMoved = std::any_of(parts.begin(), parts.end(), [&](const Collider* part) {
        return !(part->PlacementIn(&GetTransform()) == part->placed);
    });
    if (partsMoved) {
        Rebuild();
    }
    StampPlacement();
}

void RigidBody::PrepareStep(float deltaTime) {
    if (!body) {
        return;
    }
    // Taken before a requested move is applied, so the poses recorded for the step include that
    // move.
    const Placement start = ObjectPose();
    stepStartPosition = start.position;
    stepStartRotation = start.rotation;
    if (movePosition || moveRotation) {
        const Placement pose = ObjectPose();
        // If just one of the two was requested, the other stays as the body has it.
        const Vector3 position = movePosition.value_or(pose.position);
        const Quaternion rotation = moveRotation.value_or(pose.rotation);
        movePosition.reset();
        moveRotation.reset();
        if (isKinematic) {
            // Only the target is set: Bullet turns the way there into the kinematic body's velocity.
            body->setWorldTransform(ToBt(position + rotation * centerOfMass, rotation));
            PhysicsWorld::Instance()->UpdateBounds(*body);
        } else {
            PlaceBody(position, rotation);
        }
    }
    // Drag is the engine's own (Bullet's damping cannot hold a strong drag over a short step). It acts where
    // Bullet's would: on the velocity the step starts from, before forces, gravity and contacts.
    if (!isKinematic && !IsSleeping()) {
        body->setLinearVelocity(body->getLinearVelocity() * DragKeeps(drag, deltaTime));
        body->setAngularVelocity(body->getAngularVelocity() * DragKeeps(angularDrag, deltaTime));
    }
    stepStartVelocity = FromBt(body->getLinearVelocity());
    // Measured after a requested move, so StopAtFirstHit sweeps only what the simulation itself
    // moved the body, not a jump made by MovePosition.
    stepStartCenter = FromBt(body->getWorldTransform() * ToBt(ccdCenter));
}

void RigidBody::StopAtFirstHit() {
    // Bullet's own swept motion skips compound shapes, which every body has; so the engine sweeps a ball of the
    // body's inner size along the step and puts the body back where it would first have hit, to be stopped by the
    // contact the next step finds. The ball runs through the middle of the shapes, not the centre of mass: a
    // lowered centre of mass would drag it through the ground the body rests on.
    const btVector3 start = ToBt(stepStartCenter);
    const btVector3 end = body->getWorldTransform() * ToBt(ccdCenter);
    const btVector3 motion = end - start;
    // A motion no longer than the radius is not swept: with a radius of 0.5, a move of 0.3 passes
    // straight through here. What remains is longer than a positive radius, so normalizing it
    // below never divides by zero.
    if (isKinematic || ccdRadius <= 0.0f || motion.length() <= ccdRadius) {
        return;
    }
    QueryFilter filter = QueryFilter::For(Physics::AllLayers, QueryTriggerInteraction::Ignore);
    filter.ignoreBody = this;
    // One ball stands for all the shapes, so it may hit whatever any of their layers collides
    // with.
    filter.collidesWithLayers = handle.layers;
    SweepCallback callback(filter, motion.normalized());
    // The ball is a tenth smaller than the measured radius, which leaves a gap to surfaces the
    // body is sliding along.
    const btSphereShape ball(ccdRadius * 0.9f);
    bullet::ConvexSweep(PhysicsWorld::Instance()->Bullet(), ball, btTransform(btQuaternion::getIdentity(), start),
                        btTransform(btQuaternion::getIdentity(), end), callback);
    if (callback.collider) {
        // The shift is motion · (fraction - 1): after a motion of 4 with a hit at 0.25, the body
        // goes back by 3. Rotation and velocity stay, so it is still moving towards the obstacle
        // when the next step looks for contacts.
        btTransform where = body->getWorldTransform();
        where.setOrigin(where.getOrigin() + (start + motion * callback.m_closestHitFraction - end));
        body->setWorldTransform(where);
        PhysicsWorld::Instance()->UpdateBounds(*body);
    }
}

void RigidBody::FinishStep() {
    if (!body) {
        return;
    }
    const btVector3 spin = body->getAngularVelocity();
    // The axis is kept and only the rate cut: a spin of 14 under a limit of 7 is halved.
    if (!isKinematic && spin.length() > maxAngularVelocity) {
        body->setAngularVelocity(spin * (maxAngularVelocity / spin.length()));
    }
    // Runs before the pose is read, so the transform gets the corrected place.
    StopAtFirstHit();
    // The parts are placed relative to the body, so its own move leaves them as they were.
    const bool inPlace = InPlace();
    const Placement pose = ObjectPose();
    GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
    RememberPlacement();
    // The answer was taken before the transform was written, since that write can make the body's
    // own stamp stale. If a part had moved during the step, the stamps are left alone so that the
    // next SyncFromTransform still notices it.
    if (inPlace) {
        StampPlacement();
    }
    const Vector3 position = GetTransform().Position();
    const Quaternion rotation = GetTransform().Rotation();
    stepPoses = StepPoses{stepStartPosition, stepStartRotation, position, rotation};
}

} // namespace engine
