/*
 * Computes throttle, brake and steering that follow the tracker's target, for rivals, the
 * autopilot and the player's driving help. Update first derives a target speed from how sharply
 * the road ahead turns, then the steering strength, then steers at the target and finally turns
 * the speed gap into pedals; Controls hands the result out. The AI's requests arrive through
 * SetDesiredSpeed and SetAvoidAngle and lapse at a stored game time. FixedUpdate is separate from
 * this path: it pushes the player's rear axle against a spin.
 */
#include "cars/modules/Assists.h"

#include "cars/catalogue/Car.h"
#include "cars/controller/CarController.h"
#include "cars/modules/AI.h"
#include "cars/modules/Inputs.h"
#include "cars/race/TrackView.h"
#include "cars/tracker/WaypointTracker.h"
#include "cars/wheels/Wheel.h"
#include "cars/wheels/Wheels.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/tasks/Awaiters.h"
#include "engine/time/Time.h"
#include "foundation/input/InputManager.h"
#include "foundation/utils/MathUtil.h"

#include <cmath>

namespace Module::Cars {

namespace math = engine::math;
using engine::Vector3;

namespace {

// A collision holds the speed check's "will collide" off this long after it.
constexpr float CollisionHold = 0.2f;
// The light brake of a paused assist until its pause time.
constexpr float PauseBrake = 0.035f;
// The player's steering help waits this long after the player last steered.
constexpr float SteeringHelpDelay = 0.25f;
// The slide angles from which the anti-spin pushes: after a recent handbrake it waits longer.
constexpr float SpinAngle = 37.0f;
constexpr float SpinAngleAfterHandbrake = 42.0f;

} // namespace

void Assists::Initialize(CarController* owner) {
    SubModule::Initialize(owner);
    if (!car) {
        return;
    }
    if (!car->IsPlayer()) {
        // Each rival gets its own row of the noise, so that rivals do not wander in step.
        randomPerlin = engine::Random::Simulation().Value() * 100.0f;
    } else if (car->Data) {
        const float braking = car->Data->GetUpgradeSpecs().braking;
        if (braking > 0.0f) {
            // The upgrade scales the value present now; DOTrackSettings replaces brakingIntensity
            // outright, so running it later drops this factor.
            brakingIntensity *= braking;
        }
    }
    TakeWheels();
}

// A missing set or wheel leaves a null pointer, which FixedUpdate checks for the rear pair. Clear
// calls this again, so the pointers follow a changed wheel set.
void Assists::TakeWheels() {
    const Wheels* set = car ? car->wheels.Get() : nullptr;
    const auto take = [](const engine::Ref<Wheel>& wheel) -> engine::Transform* {
        return wheel ? &wheel->Self() : nullptr;
    };
    FL = set ? take(set->fl) : nullptr;
    FR = set ? take(set->fr) : nullptr;
    RL = set ? take(set->rl) : nullptr;
    RR = set ? take(set->rr) : nullptr;
}

void Assists::SetEnabled(bool enable) {
    // Clearing on both enabling and disabling keeps old pedals and steering from being carried
    // across the switch.
    Clear();
    SubModule::SetEnabled(enable);
}

// Zero end times make any running speed or avoidance request count as lapsed. A pause and a
// running zigzag are not touched.
void Assists::Clear() {
    AIAvoidCarAngleTime = 0.0f;
    cautious = 0.0f;
    BrakeInput = 0.0f;
    SteeringInput = 0.0f;
    AccelInput = 0.0f;
    AIDesiredSpeedPercentChangeTime = 0.0f;
    sideOffset = 0.0f;
    AIDesiredSpeedPercent = 1.0f;
    if (car) {
        TakeWheels();
    }
}

void Assists::DOTrackSettings() {
    const TrackView* track = TrackView::Current();
    if (!track) {
        return;
    }
    brakingIntensity = track->braking;
    cautionAngle = track->cautionAngle;
}

CarControls Assists::Controls() const {
    CarControls controls;
    controls.throttle = AccelInput;
    controls.brake = BrakeInput;
    controls.steer = SteeringInput;
    controls.brakePressed = BrakeInput >= Inputs::INPUT_TRESHOLD;
    // The brake wins: with both inputs over the threshold only brakePressed is set, though the raw
    // throttle is still passed on.
    controls.gasPressed = AccelInput >= Inputs::INPUT_TRESHOLD && !controls.brakePressed;
    controls.tilt = car && car->Tuning().tilt;
    return controls;
}

// The duration limits the light brake, not the pause: the throttle and steering stay at zero until
// Pause is called with false.
void Assists::Pause(bool pause, float dur) {
    paused = pause;
    pauseTime = pause ? engine::Time::GameTimeFloat() + dur : 0.0f;
}

void Assists::SetAssistSpeed(float brakeIntensity) {
    if (Enabled()) {
        _tempSpeed = brakeIntensity;
    }
}

// A later call replaces both the share and its end time. Steer applies the share to rivals alone.
void Assists::SetDesiredSpeed(float percent, float time) {
    AIDesiredSpeedPercent = percent;
    AIDesiredSpeedPercentChangeTime = engine::Time::GameTimeFloat() + time;
}

void Assists::SetAvoidAngle(float angle, float time) {
    AIAngleOffset = angle;
    AIAvoidCarAngleTime = engine::Time::GameTimeFloat() + time;
}

void Assists::ResetBrakingIntensity() {
    // Zero stands for no stored value, and the current intensity is then kept.
    if (orgBrakingIntensity != 0.0f) {
        brakingIntensity = orgBrakingIntensity;
    }
}

void Assists::ChangeDriftState(bool state) {
    // The first call remembers the intensity and later calls reuse it, so a value set in between
    // is lost when the drift ends. A drift's zero also makes Update skip the steering for the
    // autopilot.
    if (orgAISteeringIntensity == 0.0f) {
        orgAISteeringIntensity = aiSteeringIntensity;
    }
    aiSteeringIntensity = state ? 0.0f : orgAISteeringIntensity;
}

// Gives 0 when the car heads along the target's forward and 1 once the deviation reaches the given
// angle: 20 degrees against an angle of 50 give 0.4.
float Assists::GetCautiousOnAngle(float angle) const {
    if (angle == 0.0f || !car || !car->WP_Tracker->Target) {
        return 0.0f;
    }
    // At low speed the velocity's direction says little about where the car points, so the body's
    // forward is used up to a tenth of the top speed.
    const Vector3 heading = car->GetSpeed() > topSpeed * 0.1f ? car->velocity : car->GetTransform().Forward();
    const Vector3 ahead = car->WP_Tracker->Target->Forward();
    const float a = heading == Vector3::Zero() || ahead == Vector3::Zero() ? 0.0f : Vector3::Angle(heading, ahead);
    return math::Clamp01(a / angle);
}

void Assists::Update(float deltaTime) {
    if (!Inited() || !car) {
        AccelInput = BrakeInput = 0.0f;
        return;
    }
    const float t = engine::Time::GameTimeFloat();
    if (paused) {
        AccelInput = 0.0f;
        SteeringInput = 0.0f;
        BrakeInput = t < pauseTime ? PauseBrake : 0.0f;
        return;
    }
    if (car->HasCollision()) {
        // Renewed on every colliding frame, so the hold runs from the end of the contact.
        lastCollision = t + CollisionHold;
    }
    willCollide = car->State() == RaceState::Started && lastCollision < t && car->willCollide;
    // This must come before the steering, because it also refreshes cautious, which the wander and
    // the steering gain read.
    float desiredSpeed = DesiredSpeed();
    UpdateSteeringSens(t, deltaTime);
    if (car->inputs->isReversing || currentSteeringSens <= 0.0f || !car->WP_Tracker->Target) {
        SteeringInput = 0.0f;
    } else {
        // Steer may lower desiredSpeed through the reference, so the pedals are worked out after
        // it.
        Steer(t, desiredSpeed);
    }
    ApplySpeed(desiredSpeed);
}

float Assists::DesiredSpeed() {
    // r is the share of the top speed kept in full caution. With a braking intensity of 0.4 it is
    // 0.6, or 0.72 while the module is disabled, and _tempSpeed can only lower it.
    float r = Enabled() ? 1.0f - brakingIntensity : (1.0f - brakingIntensity) * 1.2f;
    r = std::min(r, _tempSpeed);
    if (car->driver == Driver::Player) {
        r *= car->Tuning().autoThrottle ? 1.0f : 0.9f;
    }
    cautious = GetCautiousOnAngle(cautionAngle);
    const float c = math::Clamp01(cautious);
    // A blend between the full and the cautious speed: a top speed of 200, r of 0.6 and caution of
    // 0.5 give 160.
    return topSpeed + c * (r * topSpeed - topSpeed);
}

void Assists::UpdateSteeringSens(float t, float deltaTime) {
    if (car->driver == Driver::AutoPilot) {
        currentSteeringSens = aiSteeringIntensity;
        return;
    }
    // The player's own steering switches the help off at once; it then fades in again at a rate of
    // 4 per second, after the delay and with the handbrake released.
    if (std::abs(car->inputs->userSteeringInput) > USER_STEERING_TRESHOLD) {
        lastUserSteeringTime = t;
        currentSteeringSens = 0.0f;
        return;
    }
    if (t - lastUserSteeringTime > SteeringHelpDelay && !car->inputs->HandbrakeActive) {
        const float help = steeringIntensity * (car->Tuning().tilt ? 2.0f : 0.5f);
        currentSteeringSens = math::Lerp(currentSteeringSens, help, math::Clamp01(4.0f * deltaTime));
    }
}

void Assists::Steer(float t, float& desiredSpeed) {
    const engine::Transform& target = *car->WP_Tracker->Target;
    Vector3 aim = target.Position();
    const bool tutorial = car->State() == RaceState::Tutorial;
    if (!car->IsPlayer()) {
        if (AIDesiredSpeedPercentChangeTime > t) {
            desiredSpeed *= AIDesiredSpeedPercent;
        }
        aim += RivalSideOffset(t, target);
    } else if (tutorial) {
        aim += target.Right() * sideOffset;
    }
    // In the car's frame x is sideways and z is ahead, so the arctangent gives the signed angle to
    // the aim. A point 2 to the right and 10 ahead is about 11.3 degrees; with a gain of 1 and a
    // sensitivity of 0.05 that steers by 0.57.
    const Vector3 local = car->GetTransform().InverseTransformPoint(aim);
    const float angle = std::atan2(local.x, local.z) * 57.29578f;
    SteeringInput = math::Clamp(SteeringGain() * angle * currentSteeringSens, -1.0f, 1.0f);
}

// The result is a sideways shift of the aim along the target's right. A crash swerve outranks
// avoidance, and avoidance outranks the grid side.
Vector3 Assists::RivalSideOffset(float t, const engine::Transform& target) {
    sideOffset = 0.0f;
    if (car->State() != RaceState::Tutorial) {
        float o = 0.0f;
        // Close to the player (or behind), the rival keeps to its side of the grid.
        if (car->ai->signedDistanceToPlayer < 6.0f) {
            o = sideOffset = spawnOffset * 0.5f;
        }
        if (AICrashAngle != 0.0f) {
            sideOffset = AICrashAngle;
            // The flag keeps one zigzag running at a time, although this is reached on every frame
            // of the swerve.
            if (!zigzaging) {
                ZigZag().Forget();
            }
            o = sideOffset;
        } else if (AIAngleOffset != 0.0f && AIAvoidCarAngleTime > t) {
            // Despite its name the value is used as a distance to the side, not as an angle.
            AIAngleOffset = math::Clamp(AIAngleOffset, -5.0f, 5.0f);
            o = sideOffset = AIAngleOffset;
        }
        if (o != 0.0f) {
            // Any shift is widened by 0.3 and then limited to 6: a spawnOffset of 3 gives 1.5 and
            // then 1.8, while a crash value of 8 ends at 6.
            sideOffset = math::Clamp(o > 0.0f ? o + 0.3f : o - 0.3f, -6.0f, 6.0f);
        }
    }
    Vector3 offset = target.Right() * sideOffset;
    // A small wander while no avoidance runs and the road ahead is not a sharp bend.
    if (AIAvoidCarAngleTime < t && engine::Time::FrameCount() % 5 == 0 && cautious < 0.45f) {
        // Noise of 0..1 maps to -1.3..1.3, so 0.75 shifts the aim by 0.65. The shift applies on
        // one frame in five and is not stored in sideOffset.
        const float n = math::PerlinNoise(t * 0.5f, randomPerlin);
        offset += target.Right() * ((2.0f * n - 1.0f) * 1.3f);
    }
    return offset;
}

// In the tutorial the gain grows with the bend, for example 0.7 at a caution of 0.4. Otherwise the
// player's lower gains give way to full gain after leaving the road or during a collision.
float Assists::SteeringGain() const {
    if (car->State() == RaceState::Tutorial) {
        return cautious < 0.0f ? 0.5f : 0.5f + 0.5f * std::min(cautious, 1.0f);
    }
    if (!car->IsPlayer() || car->HasCollision() || car->GetRoad() == RoadTag::Offroad) {
        return 1.0f;
    }
    return car->Tuning().tilt ? 0.6f : 0.3f;
}

void Assists::ApplySpeed(float desiredSpeed) {
    // Full braking is the default and stays when a collision is expected or the target speed is
    // negative.
    float d = -1.0f;
    if (desiredSpeed >= 0.0f && !willCollide) {
        d = std::max(desiredSpeed - car->GetSpeed(), -1.0f);
    }
    // The pedals are proportional within one unit of the target: 0.5 below it gives half throttle,
    // 0.4 above it gives a brake of 0.4, or 0.2 during a turbo. Throttle and brake are not applied
    // together.
    if (d > 1.0f) {
        BrakeInput = 0.0f;
        AccelInput = 1.0f;
    } else if (d >= 0.1f) {
        BrakeInput = 0.0f;
        AccelInput = d;
    } else {
        BrakeInput = std::abs(d) * (car->IsTurboRunning() ? 0.5f : 1.0f);
        AccelInput = 0.0f;
    }
}

// The swerve changes side after 0.3 s, returns after another 0.3 s, holds for 1 s and then ends: a
// value of 2 goes 2, -2, 2, 0.
engine::Task<void> Assists::ZigZag() {
    if (!car) {
        co_return;
    }
    zigzaging = true;
    const engine::CancellationToken token = car->GetCancellationTokenOnDestroy();
    try {
        co_await engine::DelayMs(300, engine::DelayType::Scaled, token);
        AICrashAngle = -AICrashAngle;
        co_await engine::DelayMs(300, engine::DelayType::Scaled, token);
        AICrashAngle = -AICrashAngle;
        co_await engine::DelayMs(1000, engine::DelayType::Scaled, token);
    } catch (const engine::OperationCanceledException&) {
        // The token cancels when the car is destroyed, so the routine leaves without touching the
        // members again.
        co_return;
    }
    AICrashAngle = 0.0f;
    zigzaging = false;
}

// A missing wheel counts as off the ground, so the anti-spin needs all four wheels present and in
// contact.
bool Assists::AllWheelsGrounded() const {
    const Wheels* set = car->wheels.Get();
    if (!set) {
        return false;
    }
    for (const engine::Ref<Wheel>* wheel : {&set->fl, &set->fr, &set->rl, &set->rr}) {
        if (!*wheel || !(*wheel)->isGrounded) {
            return false;
        }
    }
    return true;
}

void Assists::FixedUpdate(float deltaTime) {
    (void)deltaTime;
    if (!Inited() || !car || !car->IsPlayer() || car->HasCollision() || willCollide || car->visualsManipulating ||
        grip <= 0.0f || !car->Rigid || !RL || !RR || !AllWheelsGrounded()) {
        return;
    }
    const Vector3 velocity = car->velocity;
    const float length = velocity.Magnitude();
    // A nearly resting car gets a zero direction instead of a division by almost nothing.
    const Vector3 direction = length < 0.00001f ? Vector3::Zero() : velocity / length;
    const engine::Transform& body = car->GetTransform();
    const float beta =
        math::Clamp(OstrelLib::Utils::MathUtil::AngleSigned(direction, body.Forward(), body.Up()), -90.0f, 90.0f);
    const Inputs& inputs = *car->inputs;
    // The higher threshold lasts for 3 s plus _handbrakeDuration from the last handbrake time,
    // which leaves room for a deliberate slide.
    const bool handbrakeLongAgo =
        inputs.lastHandbrakeTime + 3.0f + inputs._handbrakeDuration < engine::Time::GameTimeFloat();
    if (std::abs(beta) < (handbrakeLongAgo ? SpinAngle : SpinAngleAfterHandbrake)) {
        return;
    }
    // The slide angle enters here and again in the force, so the push grows with its square. At 45
    // degrees and a grip of 1, _grip is 0.275.
    _grip = std::min(std::abs(beta) / 90.0f, 1.0f) * grip * 0.55f;
    if (_grip <= 0.0f) {
        return;
    }
    const Vector3 rearAxle = (RL->Position() + RR->Position()) * 0.5f;
    // The sign of beta picks the side. Scaling by mass gives light and heavy cars the same
    // acceleration, and the push fades in with speed up to 50.
    const Vector3 force = body.Right() * (_grip * beta * car->GetMass() * math::Clamp01(0.02f * car->GetSpeed()));
    // Applied at the middle of the rear axle, the force turns the car as well as shifting it
    // sideways.
    car->Rigid->AddForceAtPosition(force, rearAxle);
}

void Assists::Deserialize(const engine::Json& data) {
    brakingIntensity = engine::JsonValue(data, "brakingIntensity", brakingIntensity);
    steeringIntensity = engine::JsonValue(data, "steeringIntensity", steeringIntensity);
    cautionAngle = engine::JsonValue(data, "cautionAngle", cautionAngle);
    aiSteeringIntensity = engine::JsonValue(data, "aiSteeringIntensity", aiSteeringIntensity);
    topSpeed = engine::JsonValue(data, "topSpeed", topSpeed);
    grip = engine::JsonValue(data, "grip", grip);
    AICrashAngle = engine::JsonValue(data, "AICrashAngle", AICrashAngle);
    // ResetBrakingIntensity returns to this value; left at zero, that call has no effect.
    orgBrakingIntensity = engine::JsonValue(data, "orgBrakingIntensity", orgBrakingIntensity);
}

} // namespace Module::Cars
