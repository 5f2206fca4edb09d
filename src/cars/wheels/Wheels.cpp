/*
 * Runs a car's wheels as one set: it gathers them, hands each its settings and folds their ground
 * and skid readings into values for the whole car. UpdateFrame works in a fixed order: Vote picks
 * one surface, SurfaceResponse turns it into spring rate and rolling friction, SlideModel works
 * out the grips, and then each wheel takes these values, updates and adds to the sums. StepPhysics
 * and ReplayFixedUpdate go through the four corner slots instead of the list, so Cache has to fill
 * those before a step reaches a wheel. The set's own ticks do nothing while the car's controller
 * makes the same calls.
 */
#include "cars/wheels/Wheels.h"

#include "cars/controller/CarController.h"
#include "cars/modules/Engine.h"
#include "cars/modules/Inputs.h"
#include "cars/modules/SkidCalculus.h"
#include "cars/presentation/CarVisualsSeam.h"
#include "cars/race/TrackView.h"
#include "cars/wheels/Wheel.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathFunctions.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"
#include "foundation/utils/Easing.h"

namespace Module::Cars {

using Core::GroundType;
namespace math = engine::math;

namespace {

// The speed at which the road curves reach their end (37.04 m/s).
constexpr float RoadCurveSpeedScale = 0.027f;
constexpr float RockStiffness = 150000.0f;
constexpr float LongGrassStiffness = 80000.0f;
// Given to a wheel whose own spring rate is below the one in force; otherwise the wheel keeps its
// orgDamper.
constexpr float StiffDamper = 6000.0f;

// Jumps up to a higher target, eases down toward a lower one.
float RiseOrSettle(float factor, float target, float deltaTime) {
    // With factor 0.8, target 0.2 and a frame of 0.02 s the result is 0.788. The clamp keeps a
    // frame longer than a second from overshooting the target.
    return target > factor ? target : math::Lerp(factor, target, math::Clamp01(deltaTime));
}

} // namespace

void Wheels::OnCreate() {
    PlayerLoopMono::OnCreate();
    Cache();
}

bool Wheels::IsKinematic() const {
    const CarController* owner = car.Get();
    return owner && owner->Rigid && owner->Rigid->IsKinematic();
}

// Can be called again: a car or corner already set is kept, and the wheels are searched anew while
// the list holds three or fewer.
void Wheels::Cache() {
    if (!car) {
        car = GetSceneObject().FindInParents<CarController>(true);
    }
    if (wheelColliders.size() <= 3) {
        wheelColliders.clear();
        for (Wheel* wheel : GetSceneObject().FindAllInChildren<Wheel>(true)) {
            wheelColliders.emplace_back(wheel);
        }
    }
    if (wheelColliders.empty()) {
        engine::Log::Info("null {}", GetTransform().Root().GetSceneObject().Name());
        return;
    }
    // Corners go by position in the list, so a wheel out of order in the hierarchy would be
    // steered or locked in another's place.
    engine::Ref<Wheel>* slots[] = {&fl, &fr, &rl, &rr};
    for (std::size_t i = 0; i < std::size(slots); ++i) {
        if (!*slots[i] && i < wheelColliders.size()) {
            *slots[i] = wheelColliders[i];
        }
    }
    if (fl) {
        stiffness = orgStiffness = fl->stiffness;
    }
    // Stays false when no wheel was found, so the next Reset searches again.
    cached = true;
}

template <typename Action> void Wheels::ForEachWheel(Action&& action) {
    for (const auto& wheel : wheelColliders) {
        if (Wheel* live = wheel.Get()) {
            action(*live);
        }
    }
}

void Wheels::Steer(float angle) {
    for (Wheel* front : {fl.Get(), fr.Get()}) {
        if (front) {
            front->Steer(angle);
        }
    }
}

void Wheels::ApplyTorque(float torque) {
    ForEachWheel([torque](Wheel& wheel) { wheel.ApplyTorque(torque); });
}

void Wheels::ApplyBrakeTorque(float torque) {
    ForEachWheel([torque](Wheel& wheel) { wheel.ApplyBrakeTorque(torque); });
}

// On a driving car this lasts until the next UpdateFrame, which writes the surface's friction over
// it.
void Wheels::ApplyRollingFriction(float friction) {
    ForEachWheel([friction](Wheel& wheel) { wheel.ApplyRollingFriction(friction); });
}

void Wheels::SetRPM(float rpm) {
    ForEachWheel([rpm](Wheel& wheel) { wheel.SetRPM(rpm); });
}

void Wheels::LockWheels(bool locked) {
    if (!rl || !rr) {
        return;
    }
    rl->LockWheel(locked);
    rr->LockWheel(locked);
}

void Wheels::Reset() {
    if (!cached) {
        Cache();
    }
    ForEachWheel([](Wheel& wheel) { wheel.Reset(); });
}

void Wheels::ChangeSuspension(bool reset) {
    if (wheelColliders.empty()) {
        Cache();
    }
    ForEachWheel([reset](Wheel& wheel) { wheel.ChangeSuspension(reset); });
}

void Wheels::ChangeRadius(bool reset) {
    if (wheelColliders.empty()) {
        Cache();
    }
    ForEachWheel([reset](Wheel& wheel) { wheel.ChangeRadius(reset); });
}

// Shows once ChangeSuspension(false) copies minSuspension into the travel in use.
void Wheels::SetGarageSuspension(float val) {
    if (wheelColliders.empty()) {
        return;
    }
    Cache();
    ForEachWheel([val](Wheel& wheel) { wheel.minSuspension = val; });
}

float Wheels::GetSkidIntensity(float value) const {
    const CarController* owner = car.Get();
    // The test on value also guards the division below. A total of 1.5 against 2 gives 0.75; 3
    // against 2 is cut to 1.
    if (value == 0.0f || SkidTotal == 0.0f || (owner && (owner->IsRecovering() || owner->inputs->isReversing))) {
        return 0.0f;
    }
    return engine::math::Clamp01(SkidTotal / value);
}

template <typename Action> void Wheels::ForEachCorner(Action&& action) {
    static constexpr const char* Missing[] = {"FL YOK", "FL YOK", "RL YOK", "RR YOK"};
    const engine::Ref<Wheel>* corners[] = {&fl, &fr, &rl, &rr};
    for (std::size_t i = 0; i < std::size(corners); ++i) {
        if (Wheel* wheel = corners[i]->Get()) {
            action(*wheel);
        } else if (!reportedMissing[i]) {
            // Kept per corner, because the steps run many times a second and would otherwise log
            // on each one.
            reportedMissing[i] = true;
            engine::Log::Error("{} ({})", Missing[i], GetTransform().Root().GetSceneObject().Name());
        }
    }
}

// The left pair is asked first, then the front-right wheel with either neighbour. Front-left on
// Road and the other three on Offroad gives Offroad; four different tags give Road. A missing
// wheel votes Road.
RoadTag Wheels::Vote() const {
    const auto tagOf = [](const engine::Ref<Wheel>& wheel) {
        const Wheel* live = wheel.Get();
        return live ? live->roadTag : RoadTag::Road;
    };
    const RoadTag frontLeft = tagOf(fl), frontRight = tagOf(fr), rearLeft = tagOf(rl), rearRight = tagOf(rr);
    if (frontLeft == rearLeft) {
        return frontLeft;
    }
    if (frontRight == rearRight || frontRight == frontLeft) {
        return frontRight;
    }
    // Agreeing rears still count as the front-right's surface.
    return rearLeft == rearRight ? frontRight : RoadTag::Road;
}

void Wheels::SetShadowsOffset(bool high) {
    if (car->visuals) {
        car->visuals->SetShadowsOffset(high);
    }
}

void Wheels::SurfaceResponse(RoadTag tag, GroundType ground) {
    const float speed = car->GetSpeed();
    const float curveTime = math::Clamp01(speed * RoadCurveSpeedScale);
    // Against a barrier the spring rate and the shadow offset stay as the last frame left them;
    // just the friction changes.
    if (car->isCollidingBarrier) {
        rollingFriction = OstrelLib::Utils::Easing::CurveFactor(curveTime) * 0.3f;
        return;
    }
    switch (tag) {
    case RoadTag::Road:
    case RoadTag::Road2:
    case RoadTag::Air:
        // With a frame of 0.02 s a tenth of the friction goes each time, 0.5 becoming 0.45, so
        // coming back onto the road does not drop it at once.
        rollingFriction = math::Lerp(rollingFriction, 0.0f, math::Clamp01(5.0f * deltaTime));
        SetShadowsOffset(tag == RoadTag::Air);
        stiffness = orgStiffness;
        return;
    case RoadTag::Offroad:
        SetShadowsOffset(ground == GroundType::Rock);
        stiffness = ground == GroundType::Rock ? RockStiffness : orgStiffness;
        break;
    case RoadTag::RoadSide:
    case RoadTag::Bump:
        SetShadowsOffset(ground == GroundType::LongGrass);
        stiffness = ground == GroundType::LongGrass ? LongGrassStiffness : orgStiffness;
        break;
    }
    // Read after UpdateFrame's switch of settings, so the friction curve can already be the new
    // surface's while `ground` is still the old one's.
    rollingFriction = car->CurrentRoadSettings()->rollingFrictionCurve.Evaluate(curveTime);
}

void Wheels::SlideModel(GroundType ground) {
    // The slide factors are not touched here, so after the rock they go on from where they stood.
    if (roadTag == RoadTag::Offroad && ground == GroundType::Rock) {
        sideSlideGrip = spinoutGrip = 1.0f;
        return;
    }
    const float speedFactor = car->SpeedFactor;
    const float top = car->engine->TopSpeed();
    const float lateral = top != 0.0f ? std::abs(car->LocalVelocity().x * sideSlideSpeed / top) : 0.0f;
    // Sliding sideways at 5 with a top speed of 50 gives a lateral of 0.77; a speed factor of 0.6
    // scales it by 0.8 to 0.616.
    sideSlideFactorTarget = math::Clamp01(lateral * (speedFactor * 0.5f + 0.5f));
    sideSlideFactor = RiseOrSettle(sideSlideFactor, sideSlideFactorTarget, deltaTime);
    // This grip follows the target and returns as soon as the slide ends, while spinoutGrip below
    // follows the eased factor and returns gradually.
    sideSlideGrip = 1.0f - math::Max(sideSlideFactorTarget, 0.0f) * car->skidCalculus->SideSlideEffect;
    const float spin = car->angularVelocity.Magnitude() * math::Rad2Deg;
    // Turning at 2 rad/s is about 114.6 degrees, so 1.146 after scaling; a speed factor of 0.5
    // makes that 0.86, and without throttle the second clamp halves it to 0.43. A standing car
    // without throttle gets 0.
    spinoutFactorTarget = math::Clamp01(spin * 0.01f * (0.5f + 0.5f * (1.0f - speedFactor))) *
                          math::Clamp01(speedFactor + car->inputs->accelInput);
    spinoutFactor = RiseOrSettle(spinoutFactor, spinoutFactorTarget, deltaTime);
    spinoutGrip = 1.0f - math::Clamp01(spinoutFactor) * car->skidCalculus->SpinoutSlipEffect;
}

void Wheels::OnUpdate() {
    if (!car || !car->StepsWheels()) {
        UpdateFrame();
    }
}

void Wheels::OnFixedUpdate() {
    // A set without a car still steps its wheels here, whereas UpdateFrame returns at once without
    // one.
    if (!car || !car->StepsWheels()) {
        StepPhysics();
    }
}

void Wheels::UpdateFrame() {
    if (!IsEnabled() || !car) {
        return;
    }
    deltaTime = engine::Time::DeltaTime();
    groundedWheels = 0;
    // Neither case votes or changes wheel settings: a kinematic body has its grounded wheels
    // counted, and a menu car with a free body has its meshes placed as well.
    if (IsKinematic() || car->isMenuCar) {
        const bool placed = !IsKinematic();
        const int drawnLayers = placed ? engine::RenderSystem::DrawnLayers() : 0;
        ForEachWheel([this, placed, drawnLayers](Wheel& wheel) {
            groundedWheels += wheel.isGrounded ? 1 : 0;
            if (placed) {
                wheel.PlaceVisual(deltaTime, drawnLayers);
            }
        });
        return;
    }
    roadTag = Vote();
    const bool changed = static_cast<int>(roadTag) != prevRoadTag;
    prevRoadTag = static_cast<int>(roadTag);
    // The ground of the settings in force before this frame's switch: the spring rate follows a frame late.
    const GroundType ground = car->CurrentRoadSettings()->ground;
    if (changed) {
        if (const TrackView* track = TrackView::Current()) {
            car->ChangeRoadSettings(track->GetRoadSurface(roadTag));
        }
    }
    SurfaceResponse(roadTag, ground);
    SlideModel(ground);
    SkidTotal = 0.0f;
    float skidSum = 0.0f;
    float burnoutSum = 0.0f;
    // No wheel switches a camera: the drawn layers stand for all of them.
    const int drawnLayers = engine::RenderSystem::DrawnLayers();
    // The wheels read the car for their skid once between them.
    Wheel::CarReading carReading;
    ForEachWheel([&](Wheel& wheel) {
        wheel._rollingFriction = rollingFriction;
        wheel.stiffness = stiffness;
        wheel.damper = wheel.orgStiffness < stiffness ? StiffDamper : wheel.orgDamper;
        wheel.OnUpdate(deltaTime, drawnLayers);
        // Read before UpdateSkidFactor and from airborne wheels too, while SkidTotal gathers the
        // updated value of the grounded ones.
        skidSum += wheel.SkidFactor;
        burnoutSum += wheel.burnoutFactor;
        if (wheel.isGrounded) {
            wheel.UpdateSkidFactor(carReading, sideSlideFactor, spinoutFactor, sideSlideGrip, spinoutGrip);
            ++groundedWheels;
            SkidTotal += wheel.skidTotal;
        }
    });
    // The divisor is fixed at four wheels: a sum of 1.2 gives 0.3.
    skidFactor = skidSum == 0.0f ? 0.0f : 0.25f * skidSum;
    burnoutFactor = burnoutSum == 0.0f ? 0.0f : math::Clamp01(0.25f * burnoutSum);
}

void Wheels::StepPhysics() {
    if (!IsEnabled() || IsKinematic()) {
        return;
    }
    fixedDeltaTime = engine::Time::FixedDeltaTime();
    ForEachCorner([this](Wheel& wheel) { wheel.OnFixedUpdate(fixedDeltaTime); });
}

void Wheels::ReplayFixedUpdate(const Snapshot& snapshot) {
    // The recorded values go in before the wheels step, so the step runs on this snapshot. Unlike
    // StepPhysics it does not stop for a kinematic body.
    SkidTotal = snapshot.skidTotal;
    Steer(snapshot.steerAngle);
    SetRPM(snapshot.RPM);
    fixedDeltaTime = engine::Time::FixedDeltaTime();
    ForEachCorner([this](Wheel& wheel) { wheel.TutorialFixedUpdate(fixedDeltaTime); });
}

} // namespace Module::Cars
