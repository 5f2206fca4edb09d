/*
 * Simulates one wheel of a car with a ray: each physics step casts it, pushes the body up by
 * spring and damper, measures the skid, applies tyre forces and works out the wheel speed. The
 * frame update then reads that step's hit to place the mesh, tag the ground and lay skid marks.
 * UpdateSkidFactor sets the working grips that the next tyre forces use, and the frame's deltaTime
 * is stored for it and for UpdateRPM. Without a body the forces are skipped, and moving the mesh
 * may be put off until its renderer needs it.
 */
#include "cars/wheels/Wheel.h"

#include "cars/controller/CarController.h"
#include "cars/modules/Engine.h"
#include "cars/modules/Inputs.h"
#include "cars/modules/SkidCalculus.h"
#include "cars/presentation/CarPresentationServices.h"
#include "cars/presentation/CarVisualsSeam.h"
#include "cars/presentation/SkidMarkSeam.h"
#include "cars/race/CarRacer.h"
#include "engine/core/Json.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "foundation/constants/Layers.h"
#include "foundation/utils/LayerMaskData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace Module::Cars {

namespace math = engine::math;
using engine::Vector3;

namespace {

constexpr float TwoPi = 6.2831855f;

// Cosine of the angle between two directions; 1 when either is zero.
float CosAngle(const Vector3& a, const Vector3& b) {
    const float lengths = a.Magnitude() * b.Magnitude();
    // Rounding can push the quotient just past 1, hence the clamp. A zero normal gives 1, which
    // leaves the tyre force at full strength.
    return lengths > 0.0f ? math::Clamp(Vector3::Dot(a, b) / lengths, -1.0f, 1.0f) : 1.0f;
}

// The ground tags a wheel tells apart from plain road, in the order they are tried, with their names measured once.
struct GroundTag {
    RoadTag tag;
    std::string_view name;
};
constexpr auto Named(RoadTag tag) {
    // The enum value is the index into RoadTagNames, so the two have to keep the same order.
    return GroundTag{tag, RoadTagNames[static_cast<std::size_t>(tag)]};
}
constexpr std::array<GroundTag, 4> GroundTags{Named(RoadTag::RoadSide), Named(RoadTag::Road2), Named(RoadTag::Offroad),
                                              Named(RoadTag::Bump)};

RoadTag TagOf(const engine::SceneObject* ground) {
    if (ground) {
        for (const GroundTag& known : GroundTags) {
            if (ground->HasTag(known.name)) {
                return known.tag;
            }
        }
    }
    // Ground with none of the listed tags, and a hit without an object, count as plain road.
    return RoadTag::Road;
}

int GroundLayers() {
    using Core::Layers;
    int cars = 0;
    for (const int layer : {Layers::Car(), Layers::Player(), Layers::AI(), Layers::ghost()}) {
        // A negative layer number has no bit in a mask and is left out.
        if (layer >= 0) {
            cars |= engine::LayerMask::Bit(layer);
        }
    }
    return engine::Physics::DefaultRaycastLayers & ~cars;
}

} // namespace

// The mask is set at construction so that Deserialize has a value to fall back on when the data
// gives none.
Wheel::Wheel() : raycastLayers(GroundLayers()) {}

void Wheel::OnCreate() {
    // A wheel disabled at creation never gets its body, car or mesh here, so the later steps find
    // no body and apply no force.
    if (!IsEnabled()) {
        return;
    }
    rb = GetSceneObject().FindInParents<engine::RigidBody>(true);
    rbTransform = rb ? &rb->GetTransform() : nullptr;
    downwards = -GetTransform().Up();
    // The values as loaded are kept as the reference; ChangeStiffness compares with orgStiffness
    // and goes back to orgDamper. Data read after this point would not reach them.
    orgStiffness = stiffness;
    orgSuspension = suspensionDistance;
    orgRadius = radius;
    orgDamper = damper;
    rayLength = suspensionDistance + radius + 1.0f;
    wheelCircumference = radius * TwoPi;
    car = GetSceneObject().FindInParents<CarController>(true);
    if (!visualName.empty() && GetTransform().Parent()) {
        // The mesh is looked up from the wheel's parent, so its name is relative to that object
        // and not to the wheel.
        visual = GetTransform().Parent()->Find(visualName);
    }
    if (visual) {
        visualOrgPos = visual->LocalPosition();
        const engine::SceneObject& mesh = visual->GetSceneObject();
        visualRenderer = mesh.GetComponent<engine::Renderer>();
        const bool plain = std::all_of(mesh.Components().begin(), mesh.Components().end(), [](const auto& part) {
            return dynamic_cast<const engine::MeshFilter*>(part.get()) ||
                   dynamic_cast<const engine::Renderer*>(part.get());
        });
        // The count doubles as a flag: 0 means the mesh object carries something besides mesh
        // filters and renderers. VisualOnlyDrawn compares it with the present count to notice
        // components added later.
        visualPlainComponents = plain ? mesh.Components().size() : 0;
    }
    lastFixedUpdateTime = engine::Time::GameTimeFloat();
}

void Wheel::OnDestroy() {
    if (visualRenderer) {
        // The placement handed to the renderer captures this wheel, so it has to be withdrawn
        // before the wheel goes.
        visualRenderer->OwePlacement(nullptr);
    }
}

bool Wheel::IsKinematic() const {
    return rb && rb->IsKinematic();
}

void Wheel::Reset() {
    // The working grips return to the loaded ones, undoing the reduction UpdateSkidFactor made.
    // lastSkid of -1 cuts the tie to the last skid mark.
    _forwardGrip = forwardGrip;
    _sidewaysGrip = sidewaysGrip;
    _rollingFriction = rollingFriction;
    brakeTorque = motorTorque = steerAngle = compressionDistance = burnoutFactor = spinAngle = burnoutRpm = 0.0f;
    locked = isGrounded = false;
    lastSkid = -1;
}

void Wheel::ChangeStiffness(float value) {
    stiffness = value;
    // Only a spring stiffer than the loaded one gets the stronger damper; setting the loaded
    // stiffness again, or a softer one, brings the loaded damper back.
    damper = value > orgStiffness ? 6000.0f : orgDamper;
}

void Wheel::LockWheel(bool value) {
    // Steered wheels ignore the call altogether, and a wheel in the air cannot be locked.
    if (!steerable) {
        locked = value && isGrounded;
    }
}

void Wheel::OnUpdate(float frameDeltaTime, int drawnLayers) {
    if (IsKinematic()) {
        // A kinematic body leaves the mesh, tag and marks alone, but the frame time is still
        // stored because UpdateSkidFactor and UpdateRPM use it.
        deltaTime = frameDeltaTime;
        return;
    }
    PlaceVisual(frameDeltaTime, drawnLayers);
    if (car && car->isMenuCar) {
        return;
    }
    UpdateGroundTag();
    if (car && car->IsPlayer()) {
        SkidMarks();
    }
}

void Wheel::UpdateGroundTag() {
    roadTag = isGrounded ? TagOf(Hit().sceneObject) : RoadTag::Air;
}

Wheel::Axes Wheel::Axes::Of(const engine::Quaternion& rotation) {
    return {rotation * Vector3::Forward(), rotation * Vector3::Right(), rotation * Vector3::Up()};
}

void Wheel::OnFixedUpdate(float fixedDeltaTime) {
    (void)fixedDeltaTime;
    // SkidMarks measures from this moment how far the body has moved since the ray was cast.
    lastFixedUpdateTime = engine::Time::GameTimeFloat();
    const Axes axes = CastAndSpring();
    if (car && car->isMenuCar) {
        return;
    }
    // The skid and the tyre read the wheel's axes as the suspension left them.
    Skid(axes.forward);
    Friction(axes);
    // The wheel speed comes last, so Skid compares the body's motion with the RPM of the step
    // before.
    UpdateRPM();
}

void Wheel::TutorialFixedUpdate(float fixedDeltaTime) {
    (void)fixedDeltaTime;
    // A reduced step: the spring holds the car up and the skid is measured, but there is no tyre
    // force and no new RPM. Marks are laid from here instead of from the frame update.
    deltaTime = engine::Time::DeltaTime();
    lastFixedUpdateTime = engine::Time::GameTimeFloat();
    Skid(CastAndSpring().forward);
    if (car && car->IsPlayer()) {
        SkidMarks();
    }
}

Wheel::Axes Wheel::CastAndSpring() {
    // Worked out anew each step because the suspension distance and radius can change after
    // creation. Suspension divides by this same length, so ray and spring have to agree on it.
    rayLength = suspensionDistance + radius + 1.0f;
    const engine::Transform& self = GetTransform();
    const engine::Quaternion rotation = self.Rotation();
    const Vector3 up = rotation * Vector3::Up();
    const Vector3 right = rotation * Vector3::Right();
    CastRay(up);
    Suspension(up, right);
    // Only a steered wheel turns in its suspension; the others keep the axes they had.
    return steerable ? Axes::Of(self.Rotation()) : Axes{rotation * Vector3::Forward(), right, up};
}

void Wheel::CastRay(const Vector3& up) {
    // The ray starts above the wheel by rayOriginOffset, so hit distances include that offset and
    // PlaceVisual takes it off again.
    ray = engine::Ray(GetTransform().Position() + up * rayOriginOffset, downwards);
    // Triggers (checkpoints, zones) are not ground.
    isGrounded = engine::Physics::Raycast(ray, hitResults.data(), 1, rayLength, raycastLayers,
                                          engine::QueryTriggerInteraction::Ignore) > 0;
}

void Wheel::Suspension(const Vector3& up, const Vector3& right) {
    engine::Transform& self = GetTransform();
    if (isGrounded && rb) {
        const engine::RaycastHit& hit = Hit();
        // With a suspension of 0.2 and a radius of 0.3 the ray is 1.5 long; a hit at 1.2 gives 1 -
        // 1.2 / 1.5 = 0.2, and the spring pushes with a fifth of the stiffness. Friction reads the
        // point velocity stored next, so this has to run before it.
        compressionDistance = 1.0f - hit.distance / rayLength;
        groundPointVelocity = rb->GetPointVelocity(hit.point);
        const Vector3& p = groundPointVelocity;
        const Vector3 vUp = up * Vector3::Dot(p, up);
        const Vector3 vSide = right * rbTransform->InverseTransformDirection(p).x;
        rb->AddForceAtPosition(-damper * vUp - (compressionDistance * stiffness) * downwards + vSide, hit.point);
    } else {
        compressionDistance = 0.0f;
    }
    if (steerable) {
        // Sets the steering as yaw, clears the pitch and keeps the roll the wheel already had.
        self.SetLocalEulerAngles({0.0f, steerAngle, self.LocalRotation().EulerAngleZ()});
    } else {
        steerAngle = 0.0f;
    }
}

void Wheel::PlaceVisual(float frameDeltaTime, int drawnLayers) {
    deltaTime = frameDeltaTime;
    if (!visual) {
        return;
    }
    if (isGrounded && rb) {
        visualPlace.onGround = true;
        const engine::Transform& self = GetTransform();
        visualPlace.meshParentPose.Take(visual->Parent());
        // Under a shared parent the wheel's local position is enough, since the parent's pose is
        // taken anyway; otherwise the wheel's own pose is needed. VisualLocalPosition tells the
        // two apart by whether wheelLocal is set.
        if (visual->Parent() == self.Parent()) {
            visualPlace.wheelLocal = self.LocalPosition();
        } else {
            visualPlace.wheelLocal.reset();
            visualPlace.wheelPose.Take(&self);
        }
        // The distance from the wheel's origin to its mesh centre: the hit distance less the ray's
        // offset, less the radius the mesh is drawn with.
        visualPlace.drop = downwards * (Hit().distance - garageRadius - rayOriginOffset);
        visualPlace.lift.reset();
        const float speedFactor = car ? car->SpeedFactor : 0.0f;
        if (speedFactor > 0.05f) {
            // The mesh's jitter, drawn anew every third frame from the presentation's stream.
            if (engine::Time::FrameCount() % 3 == 0) {
                randY = engine::Random::Presentation().Value() * 2.2f;
            }
            visualPlace.lift = deltaTime * randY * speedFactor;
        }
    } else {
        // Off the ground the mesh eases toward full droop, covering 16% of the gap in a frame of
        // 0.02 s. The start is read before onGround is cleared, because VisualLocalPosition picks
        // its branch by that flag and would otherwise return an old local value.
        visualPlace.local = Vector3::Lerp(VisualLocalPosition(), visualOrgPos + downwards * suspensionDistance,
                                          math::Clamp01(deltaTime * 8.0f));
        visualPlace.onGround = false;
    }
    if (locked) {
        spinAngle = 0.0f;
    } else {
        const bool backwards = car && car->IsMovingReverseDir();
        spinAngle += deltaTime * (backwards ? -RPM : RPM);
    }
    // The drawn angle aims at 2.42 times the physical one, so 10 degrees of steering shows as
    // 24.2, approached by 14% of the gap in a frame of 0.02 s.
    visualSteer = steerable ? math::Lerp(visualSteer, steerAngle * 2.42f, math::Clamp01(deltaTime * 7.0f)) : 0.0f;
    visualOwed = true;
    // When the mesh's layer is not drawn and nothing else depends on its transform, the move is
    // left to the renderer. It is handed over once; later frames only refresh visualPlace, so a
    // late move uses the newest values.
    if (VisualOnlyDrawn() && !engine::LayerMask::Contains(drawnLayers, visual->GetSceneObject().Layer())) {
        if (!placementHanded) {
            visualRenderer->OwePlacement([this] { MoveVisual(); });
            placementHanded = true;
        }
    } else {
        MoveVisual();
    }
}

// Where the mesh is, or would be had it been moved.
engine::Vector3 Wheel::VisualLocalPosition() const {
    // While a move is owed the transform is out of date, so the place is computed from the stored
    // parts. This lets the easing in the air continue correctly across frames in which the mesh
    // was not moved.
    if (!visualOwed) {
        return visual->LocalPosition();
    }
    if (!visualPlace.onGround) {
        return visualPlace.local;
    }
    const Vector3 wheelAt = visualPlace.wheelLocal ? visualPlace.meshParentPose.TransformPoint(*visualPlace.wheelLocal)
                                                   : visualPlace.wheelPose.Position();
    Vector3 local = visualPlace.meshParentPose.InverseTransformPoint(wheelAt + visualPlace.drop);
    if (visualPlace.lift) {
        local.y += *visualPlace.lift;
    }
    return local;
}

void Wheel::MoveVisual() {
    placementHanded = false;
    // A callback may come after the mesh was already moved directly; with nothing owed it does
    // nothing.
    if (!visualOwed || !visual) {
        return;
    }
    visual->SetLocalPosition(VisualLocalPosition());
    visual->SetLocalRotation(engine::Quaternion::AngleAxis(visualSteer, Vector3::Up()) *
                             engine::Quaternion::AngleAxis(spinAngle, Vector3::Right()));
    visualOwed = false;
}

bool Wheel::VisualOnlyDrawn() const {
    const engine::SceneObject& mesh = visual->GetSceneObject();
    // Children or other components could depend on the mesh's position, so any of them rules out a
    // delayed move.
    return visualRenderer && &visualRenderer->GetSceneObject() == &mesh && visualPlainComponents > 0 &&
           visual->ChildCount() == 0 && mesh.Components().size() == visualPlainComponents;
}

void Wheel::Skid(const Vector3& forward) {
    if (!isGrounded || !rb) {
        skidTotal = 0.0f;
        return;
    }
    const Vector3 velocity = rb->Velocity();
    const float sideways = GetTransform().InverseTransformDirection(velocity).x;
    // Turns RPM into the speed of the tread and compares it with the forward speed. At 20 m/s
    // forward, a tread at 19.8 and 1 m/s sideways, the total is 1 + 5 * 0.2 = 2.
    const float rolling = Vector3::Dot(velocity, forward) - radius * (RPM * TwoPi / 60.0f);
    skidTotal = std::abs(sideways) + 5.0f * std::abs(rolling);
}

engine::Vector3 Wheel::TyreForce(const Vector3& pointVelocity, const Vector3& normal, float mass,
                                 const Axes& axes) const {
    const Vector3& f = axes.forward;
    const Vector3& r = axes.right;
    // On ground tilted against the wheel's up axis the cosine shrinks the velocity the tyre works
    // against, and so the force.
    const float k = CosAngle(normal, axes.up);
    const Vector3 v = r * (Vector3::Dot(pointVelocity, r) * k) + f * (Vector3::Dot(pointVelocity, f) * k);
    const float lateral = -_sidewaysGrip * mass * Vector3::Dot(r, v);
    const Vector3 stopping = f * (-_forwardGrip * mass * Vector3::Dot(f, v));
    // The brakes take at most what rolling friction leaves of the stopping force.
    const Vector3 rest = stopping * (1.0f - _rollingFriction);
    const float restMagnitude = rest.Magnitude();
    const float braking = math::Clamp(brakeTorque / radius, 0.0f, restMagnitude);
    const Vector3 direction = restMagnitude > 0.00001f ? rest / restMagnitude : Vector3::Zero();
    // What remains lengthwise is the rolling friction's share plus the braking. With a stopping
    // force of 1000 and a rolling friction of 0.1, 100 acts without brakes; a torque of 150 on a
    // radius of 0.3 adds 500, and one of 300 is capped at 900. Braking therefore never exceeds the
    // full stopping force.
    return r * lateral + stopping - rest + direction * braking;
}

void Wheel::Friction(const Axes& axes) {
    if (!isGrounded || !rb) {
        return;
    }
    const engine::RaycastHit& hit = Hit();
    const float mass = car ? car->GetMass() : CarController::DefaultMass;
    // Both forces act at the contact point, not at the body's centre, so they also turn and pitch
    // the car.
    rb->AddForceAtPosition(TyreForce(groundPointVelocity, hit.normal, mass, axes), hit.point);
    rb->AddForceAtPosition(axes.forward * (motorTorque / radius * _forwardGrip), hit.point);
}

bool Wheel::ManualRevRunning() const {
    // The flag comes from the player's car, whichever car this wheel belongs to; without a player
    // or a controller the answer is false.
    const Core::CarRacer* player = Core::CarRacer::player;
    const CarController* playerCar = player ? player->controller.Get() : nullptr;
    return playerCar && playerCar->manualRevRunning;
}

void Wheel::UpdateRPM() {
    if (!car || !rb) {
        return;
    }
    burnoutRpm = car->engine->TopSpeed() * (car->skidCalculus->burnoutSlipTime / wheelCircumference) * 60.0f;
    if (ManualRevRunning()) {
        // During a manual rev the body's speed is not used: gas holds 500, and releasing it lets
        // the value fade toward 0.
        RPM = car->inputs && car->inputs->gasPressed ? 500.0f : math::Lerp(RPM, 0.0f, math::Clamp01(5.0f * deltaTime));
        return;
    }
    // At 10 m/s and a circumference of 2 m this is 300. A burnout can only raise it, by the
    // burnout factor's share of the gap: toward 900 with a factor of 0.5 it becomes 600.
    RPM = rb->Velocity().Magnitude() * 60.0f / wheelCircumference;
    if (burnoutRpm > RPM) {
        RPM += (burnoutRpm - RPM) * math::Clamp01(burnoutFactor);
    }
}

Wheel::CarReading Wheel::ReadCar() const {
    CarReading reading;
    reading.car = car.Get();
    reading.body = rb;
    reading.taken = true;
    // The torque and slip values are read only when one of these conditions holds; otherwise
    // UpdateSkidFactor leaves the burnout factor at 0.
    reading.burnout = car && (ManualRevRunning() || car->visualsManipulating || !car->HasCollision());
    if (reading.burnout) {
        reading.torquePerWheel = car->engine->MotorTorquePerWheel();
        reading.burnoutSlipEffect = car->skidCalculus->BurnoutSlipEffect();
        reading.burnoutSlipTime = car->skidCalculus->burnoutSlipTime;
    }
    reading.speed = rb ? rb->Velocity().Magnitude() : 0.0f;
    return reading;
}

void Wheel::UpdateSkidFactor(CarReading& reading, float sideSlideFactor, float spinoutFactor, float sideSlideGrip,
                             float spinoutGrip) {
    // A caller can pass one reading to several wheels; it is taken again only when empty or when
    // it belongs to another car or body.
    if (!reading.taken || reading.car != car.Get() || reading.body != rb) {
        reading = ReadCar();
    }
    burnoutFactor = 0.0f;
    if (reading.burnout) {
        const float perWheel = reading.torquePerWheel;
        const float share = perWheel != 0.0f ? motorTorque / perWheel : 0.0f;
        // With a torque share of 1, a slip effect of 0.5 and a slip time of 0.5 this is (1 - 0.5)
        // / 0.5 = 1.
        burnoutFactor = (share - (1.0f - reading.burnoutSlipEffect)) / (1.0f - reading.burnoutSlipTime);
    }
    // The lower of the two grips wins and neither can raise the sideways grip above its loaded
    // value.
    const float grip = math::Min(sideSlideGrip, math::Min(spinoutGrip, 1.0f));
    _forwardGrip = forwardGrip;
    _sidewaysGrip = grip * sidewaysGrip;
    if (isGrounded && rb) {
        const float s = reading.speed;
        // At 20 m/s with a side slide factor of 0.5 and no other slip, the inner value is 0.5 and
        // the target 0.5 * 1.1 - 0.1 = 0.45; inner values under about 0.09 give 0. SkidFactor
        // moves by at most 3 per second, and keeps its value in the air.
        const float target = math::Clamp01(
            math::Max(2.0f * burnoutFactor, math::Max(s * sideSlideFactor * 0.05f, s * spinoutFactor * 0.05f)) * 1.1f -
            0.1f);
        SkidFactor = math::MoveTowards(SkidFactor, target, 3.0f * deltaTime);
    }
}

float Wheel::GetSkidIntensity() const {
    const float threshold = car ? car->CurrentRoadSettings()->skidmarkSkidThreshold : 1.0f;
    // A skid of 3 against a threshold of 4 gives 0.75, which SkidMarks counts as skidding; a
    // threshold of 0 gives no intensity.
    return threshold != 0.0f ? math::Clamp01(skidTotal / threshold) : 0.0f;
}

void Wheel::SkidMarks() {
    skidMarkRenderer = CarPresentationServices::Current().Skidmarks();
    if (!isGrounded) {
        skidInstensity = 0.0f;
        isSkidding = false;
        // Leaving the ground forgets the last mark, so the mark laid after landing is not passed
        // the one from before the jump.
        lastSkid = -1;
        return;
    }
    if (!car || !rb) {
        return;
    }
    const auto road = car->CurrentRoadSettings();
    if (!road || !road->skidmarksEnabled) {
        return;
    }
    if (road->skidmarkRunOnSkid) {
        skidInstensity = GetSkidIntensity();
        isSkidding = skidInstensity > 0.5f;
    } else {
        skidInstensity = 1.0f;
        isSkidding = true;
    }
    if (skidMarkRenderer) {
        // The hit dates from the last physics step, so it is carried forward by the body's motion
        // since: 0.2 m at 20 m/s after 0.01 s. AddMark's result is handed back on the next call.
        const Vector3 position = Hit().point + rb->Velocity() * (engine::Time::GameTimeFloat() - lastFixedUpdateTime);
        lastSkid = skidMarkRenderer->AddMark(position, Hit().normal, 0.8f, skidInstensity, radius, lastSkid);
    }
}

void Wheel::Deserialize(const engine::Json& data) {
    steerable = engine::JsonValue(data, "steerable", steerable);
    raycastLayers = OstrelLib::Utils::ReadLayerMask(data, "raycastLayers", raycastLayers);
    visualName = engine::JsonValue(data, "visual", visualName);
    radius = engine::JsonValue(data, "radius", radius);
    suspensionDistance = engine::JsonValue(data, "suspensionDistance", suspensionDistance);
    minSuspension = engine::JsonValue(data, "minSuspension", minSuspension);
    garageRadius = engine::JsonValue(data, "garageRadius", garageRadius);
    stiffness = engine::JsonValue(data, "stiffness", stiffness);
    damper = engine::JsonValue(data, "damper", damper);
    // The loaded and the working grip are set together, so the tyre forces are right even before
    // the first Reset or UpdateSkidFactor.
    forwardGrip = _forwardGrip = engine::JsonValue(data, "forwardGrip", forwardGrip);
    sidewaysGrip = _sidewaysGrip = engine::JsonValue(data, "sidewaysGrip", sidewaysGrip);
    rollingFriction = _rollingFriction = engine::JsonValue(data, "rollingFriction", rollingFriction);
}

} // namespace Module::Cars
