// The car's contacts with other cars and barriers, the crash of the player's car, and putting a car back on the
// racing line when it crashed, is stuck, upside down, driving the wrong way, in rocks or about to hit the scenery.

#include "cars/controller/CarController.h"
#include "cars/modules/AI.h"
#include "cars/modules/Inputs.h"
#include "cars/presentation/CarSoundSeam.h"
#include "cars/presentation/CarVisualsSeam.h"
#include "cars/race/CarRacer.h"
#include "cars/services/CarUiServices.h"
#include "cars/tracker/WaypointTracker.h"
#include "cars/wheels/Wheels.h"
#include "data/PlayerDB.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Random.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/tasks/Awaiters.h"
#include "engine/time/Time.h"
#include "foundation/constants/Layers.h"
#include "foundation/constants/Tags.h"
#include "foundation/events/Callbacks.h"
#include "foundation/input/InputManager.h"

#include <algorithm>

namespace Module::Cars {

using engine::Vector3;

namespace {

constexpr const char* OffroadTag = "Offroad";

// A rival takes harder hits before it is reset, and each hit of a contact raises its limit by the single-precision
// 1.1.
constexpr double RivalCrashForceLimit = 1.08e12;
constexpr double RivalCrashLimitGrowth = static_cast<double>(1.1f);
// A hard hit within this angle of the racing line only damages the car.
constexpr float CrashAngle = 15.0f;
// Past these shares of the race a hard hit of the player's car recovers it instead, and then does nothing.
constexpr float CrashPathRate = 0.94f;
constexpr float RecoverPathRate = 0.97f;
constexpr float CrashDamage = 0.12f;
// A handled hit costs between these, by force up to the crash limit, at most once a second.
constexpr float MinHitDamage = 0.0082f;
constexpr float HitDamageRange = 0.0218f;
constexpr float HitSpacing = 1.0f;
// Contact makes the car heavier, a rival a little more, and pushes it down with a share of its downforce.
constexpr float ContactMassFactor = 1.5f;
constexpr float RivalContactMassFactor = 1.52f;
constexpr float ContactDownforceShare = 0.3f;
// Barrier contact counts as recent for this long.
constexpr float BarrierContactSeconds = 1.1f;
// The flash of a hard hit on the screen, from this opacity over this many seconds.
constexpr float FlashVelocity = 20.0f;
constexpr float FlashFrom = 0.4f;
constexpr float FlashSeconds = 0.5f;
// A barrier touch this slow is not heard.
constexpr float SilentBarrierVelocity = 5.0f;

// Recovery checks.
constexpr float RockRecoverSeconds = 3.5f;
constexpr float WrongWayAngle = 90.0f;
constexpr float WrongWayReverseSpeed = -5.0f;
constexpr float WrongWayRecoverSeconds = 2.0f;
// The racer deciding on its joker lap may turn around for longer.
constexpr float JokerWrongWayRecoverSeconds = 6.0f;
constexpr float UpsideDownAngle = 55.0f;
constexpr float UpsideDownRecoverSeconds = 0.4f;
constexpr float AirborneRecoverSeconds = 1.65f;
constexpr float StuckAngle = 80.0f;
constexpr float StuckRecoverSeconds = 2.0f;
// How far ahead the scenery counts as about to be hit.
constexpr float WillCrashDistance = 2.0f;

// The car is put back a little above the line, then pushed off along it.
constexpr float RecoverLift = 0.4f;
constexpr float RecoverPush = 0.05f;
constexpr float PlayerRecoverPush = 0.1f;

// After a recovery the car passes through other cars until none is this near at a check.
constexpr float IgnoreCollisionRadius = 2.0f;
constexpr float IgnoreCollisionCheckSeconds = 2.0f;

bool HasTag(const engine::SceneObject* object, const char* tag) {
    return engine::IsAlive(object) && object->HasTag(tag);
}

// The racing line's direction at the car's progress.
Vector3 LineDirection(const WaypointTracker& tracker) {
    return tracker.ProgressPoint.direction;
}

} // namespace

bool CarController::IsRacing() const {
    return _state == RaceState::Started || _state == RaceState::OutOfDriftZone;
}

void CarController::SetIgnoreCollision(bool ignore) {
    if (!carCollider) {
        return;
    }
    const int layer = ignore       ? Core::Layers::IgnoreCarCollision()
                      : IsPlayer() ? Core::Layers::Player()
                                   : Core::Layers::AI();
    carCollider->GetSceneObject().SetLayer(layer);
}

bool CarController::CollisionTimeout() const {
    return lastCollision + HitSpacing < engine::Time::GameTimeFloat();
}

// Contacts.

void CarController::OnCollisionEnter(const engine::Collision& collision) {
    const bool autoPiloted = IsPlayer() && driver == Driver::AutoPilot;
    if (!Active() || IsCrashing() || IsRecovering() || !IsRacing() || autoPiloted) {
        return;
    }
    const engine::SceneObject* other = collision.sceneObject;
    collisionForce = 0.0;
    collisionVelocity = 0.0f;
    isCollidingBarrier = Core::Layers::IsBarrier(other);
    if (isCollidingBarrier) {
        checkLastCollidingTime = engine::Time::GameTimeFloat() + BarrierContactSeconds;
    }
    // A car's body collider is its capsule.
    const bool carBody = dynamic_cast<const engine::CapsuleCollider*>(collision.collider) != nullptr;
    isCollidingWithCar =
        carBody && (IsPlayer() ? Core::Tags::IsAI(other) : Core::Tags::IsPlayer(other) && ai->playerCarCtrl);
    if (isCollidingWithCar || isCollidingBarrier) {
        OnHit(collision);
    }
    const bool offroad = HasTag(other, OffroadTag);
    if (HasCollision() && JudgeHit(collision)) {
        return;
    }
    if (offroad) {
        isOffroad = true;
    }
}

void CarController::OnHit(const engine::Collision& collision) {
    SetHasCollision(true);
    collisionVelocity = collision.relativeVelocity.SqrMagnitude();
    crashLimit = CRASH_FORCE_LIMIT;
    if (Rigid) {
        Rigid->SetMass(originalRigidMass * ContactMassFactor);
    }
    engine::Random& random = engine::Random::Presentation();
    if (IsPlayer()) {
        if (isCollidingBarrier) {
            OnCollidedBarrier.Invoke();
            if (collisionVelocity >= SilentBarrierVelocity) {
                sound->PlayCarCollision(random.Range(0.6f, 0.95f));
            }
        } else {
            sound->PlayCarCollision(random.Range(0.5f, 0.8f));
        }
        if (!ignoreCollisionEffects || isCollidingBarrier) {
            visuals->CollisionEnter(collision.contacts);
            OnCollided.Invoke();
            if (collisionVelocity > FlashVelocity && CollisionTimeout()) {
                CarUiServices::Current().IngameFlash(FlashFrom, FlashSeconds);
            }
        }
    } else {
        crashLimit = RivalCrashForceLimit;
    }
    if (Rigid) {
        const engine::Transform& root = GetTransform();
        Rigid->AddForceAtPosition(-root.Up() * (referenceDownforce * ContactDownforceShare), root.Position());
    }
}

bool CarController::JudgeHit(const engine::Collision& collision) {
    const double step = engine::Time::FixedDeltaTime();
    const double fx = collision.impulse.x / step;
    const double fy = collision.impulse.y / step;
    const double fz = collision.impulse.z / step;
    collisionForce = fx * fx + fy * fy + fz * fz;
    if (!IsPlayer()) {
        crashLimit *= RivalCrashLimitGrowth;
    }
    const engine::Transform& root = GetTransform();
    const bool hard = IsTurboRunning() || collisionForce >= crashLimit;
    if (hard && Vector3::Angle(LineDirection(*WP_Tracker), root.Forward()) > CrashAngle) {
        if (!IsPlayer()) {
            RecoverAsync().Forget();
            return true;
        }
        sound->PlayCarCollision(1.0f);
        const float rate = GetPathRate();
        if (rate < CrashPathRate) {
            Crash().Forget();
            if (_racerData) {
                _racerData->Damage(true, CrashDamage);
            }
        } else if (rate < RecoverPathRate) {
            RecoverAsync().Forget();
        }
        return true;
    }
    Core::CarRacer* player = IsPlayer() ? _racerData : nullptr;
    if (player && CollisionTimeout()) {
        const auto share = static_cast<float>(collisionForce / CRASH_FORCE_LIMIT);
        const float amount = MinHitDamage + HitDamageRange * engine::math::Clamp01(share);
        // A hit without a point counts as one on the nose.
        const bool front =
            collision.contacts.empty() || root.InverseTransformPoint(collision.contacts.front().point).z > 0.0f;
        player->Damage(front, amount);
    }
    lastCollision = engine::Time::GameTimeFloat();
    return false;
}

void CarController::OnCollisionStay(const engine::Collision& collision) {
    if (!Active() || IsCrashing() || IsRecovering() || _state != RaceState::Started) {
        if (Rigid) {
            Rigid->SetMass(originalRigidMass);
        }
        SetHasCollision(false);
        return;
    }
    const engine::SceneObject* other = collision.sceneObject;
    isCollidingBarrier = Core::Layers::IsBarrier(other);
    const bool hit = isCollidingBarrier || (IsPlayer() ? Core::Tags::IsAI(other) : Core::Tags::IsPlayer(other));
    SetHasCollision(hit);
    if (!hit) {
        return;
    }
    if (Rigid) {
        Rigid->SetMass(originalRigidMass * (IsPlayer() ? ContactMassFactor : RivalContactMassFactor));
    }
    if (IsPlayer()) {
        visuals->CollisionEnter(collision.contacts);
    }
}

void CarController::OnCollisionExit(const engine::Collision& collision) {
    if (Rigid) {
        Rigid->SetMass(originalRigidMass);
    }
    const engine::SceneObject* other = collision.sceneObject;
    const bool barrier = Core::Layers::IsBarrier(other);
    if (barrier) {
        isCollidingBarrier = false;
        collidingTimer = 0.0f;
    }
    const bool car = IsPlayer() ? Core::Tags::IsAI(other) : Core::Tags::IsPlayer(other);
    if (car && !IsPlayer()) {
        isCollidingWithCar = false;
    }
    if (barrier || car) {
        SetHasCollision(false);
    }
}

// Recovery.

void CarController::ClearRecoverVars() {
    isCollidingBarrier = shouldRecover = isWrongWay = isOffroad = false;
    waitForRecoverSeconds = wrongWayCheckTimer = offroadTimer = checkLastCollidingTime = collidingTimer = 0.0f;
}

void CarController::CheckRecovery() {
    if (IsRecovering() || IsCrashing()) {
        ClearRecoverVars();
        return;
    }
    const auto recoverAfter = [this](float& timer, float seconds) {
        timer += deltaTime;
        if (timer > seconds) {
            RecoverAsync().Forget();
            return true;
        }
        return false;
    };
    if (tuning.offroadCheckEnabled && !inDriftZone && CheckWillCrash()) {
        RecoverAsync().Forget();
        return;
    }
    // Rock time adds up over every stretch until the variables are reset.
    if (CurrentRoadSettings()->ground == Core::GroundType::Rock && recoverAfter(offroadTimer, RockRecoverSeconds)) {
        return;
    }
    const engine::Transform& root = GetTransform();
    const float lineAngle = Vector3::Angle(LineDirection(*WP_Tracker), root.Forward());
    isWrongWay = lineAngle > WrongWayAngle || localForwardVelocity < WrongWayReverseSpeed;
    if (isWrongWay) {
        const bool deciding = _racerData && _racerData->jokerState == Core::CarRacer::JokerState::Determine;
        if (recoverAfter(wrongWayCheckTimer, deciding ? JokerWrongWayRecoverSeconds : WrongWayRecoverSeconds)) {
            return;
        }
    } else {
        wrongWayCheckTimer = 0.0f;
    }
    // Without a wheel set nothing tells whether the car stands on the ground.
    if (!wheels) {
        return;
    }
    const int grounded = wheels->GroundedWheels();
    if (Vector3::Angle(root.Up(), Vector3::Up()) > UpsideDownAngle && grounded < 3) {
        shouldRecover = true;
        recoverTimeout = UpsideDownRecoverSeconds;
        recoverAfter(waitForRecoverSeconds, recoverTimeout);
        return;
    }
    shouldRecover = grounded < 2;
    if (shouldRecover) {
        recoverTimeout = grounded == 0 ? AirborneRecoverSeconds : notGroundedRecoverTimeout;
        recoverAfter(waitForRecoverSeconds, recoverTimeout);
        return;
    }
    shouldRecover = (lineAngle > StuckAngle || HasCollision()) && localForwardVelocity < recoverSpeedThreshold;
    if (shouldRecover) {
        recoverTimeout = StuckRecoverSeconds;
        recoverAfter(waitForRecoverSeconds, recoverTimeout);
        return;
    }
    waitForRecoverSeconds = 0.0f;
    recoverTimeout = defaultRecoverTimeout;
}

bool CarController::CheckWillCrash() {
    if (!Rigid || !tuning.onTrack) {
        return false;
    }
    const Vector3 velocity = Rigid->Velocity();
    const float speed = velocity.Magnitude();
    // Standing still, nothing is ahead.
    if (speed <= 1e-5f) {
        return false;
    }
    engine::RaycastHit hit;
    return engine::Physics::Raycast(GetTransform().Position(), velocity / speed, hit, WillCrashDistance) &&
           HasTag(hit.sceneObject, OffroadTag) && Rigid->Mass() * speed * speed > tuning.offroadRecoverForce;
}

engine::Task<void> CarController::Crash() {
    ClearRecoverVars();
    if (IsRecovering() || IsCrashing() || _state != RaceState::Started) {
        co_return;
    }
    sound->SetPaused(true);
    SetIsCrashing(true);
    OnCarCrash.Invoke();
    crashSlowMotion.Begin();
    fixedDeltaTime = engine::Time::FixedDeltaTime();
    // The first-person camera would show the slow motion from inside the wreck.
    const bool leftFirstPerson = PlayerDB::Settings().camAngle == CameraAngle::FPS;
    if (leftFirstPerson) {
        PlayerDB::OnCamAngleChanged.Invoke(static_cast<int>(CameraAngle::TPS));
    }
    try {
        co_await engine::DelayMs(CRASH_TIMEOUT, engine::DelayType::Unscaled, GetCancellationTokenOnDestroy());
    } catch (const engine::OperationCanceledException&) {
        // The car is gone; its slow motion ended with it.
        co_return;
    }
    if (IsRacing() && leftFirstPerson) {
        PlayerDB::OnCamAngleChanged.Invoke(static_cast<int>(CameraAngle::FPS));
    }
    // Always back to normal time, whatever became of the race meanwhile.
    crashSlowMotion.End();
    fixedDeltaTime = engine::Time::FixedDeltaTime();
    co_await RecoverAsync();
    // A race that ended meanwhile takes no recovery; the car still stops crashing.
    if (IsCrashing()) {
        SetIsCrashing(false);
        sound->SetPaused(false);
    }
}

engine::Task<void> CarController::RecoverAsync() {
    ClearRecoverVars();
    if (IsRecovering() || !IsRacing()) {
        co_return;
    }
    sound->SetPaused(true);
    SetIsRecovering(true);
    SetIgnoreCollision(true);
    if (IsPlayer()) {
        OnCarRecovering.Invoke();
    }
    Core::Callbacks::OnAnyCarRecovering();
    Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::Identity();
    WP_Tracker->GetCurrentWaypoint(position, rotation);
    if (IsPlayer()) {
        inputs->Clear();
    }
    PlaceAt(position + Vector3::Up() * RecoverLift, rotation);
    if (Rigid) {
        Rigid->SetAngularVelocity(Vector3::Zero());
        Rigid->SetVelocity(Vector3::Zero());
    }
    try {
        const engine::CancellationToken token = GetCancellationTokenOnDestroy();
        co_await engine::NextFrame(token);
        co_await engine::NextFrame(token);
        if (Rigid) {
            const float push = IsPlayer() && !tuning.autoThrottle ? PlayerRecoverPush : RecoverPush;
            Rigid->AddForce(GetTransform().Forward() * (Rigid->Mass() * push),
                            engine::ForceUnit::MetrePerSecondSquared);
            co_await engine::NextFrame(token);
        }
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    sound->SetPaused(false);
    SetIsCrashing(false);
    SetIsRecovering(false);
}

void CarController::CheckIgnoreCollision() {
    if (!IsRacing()) {
        ignoreCollisionTimer = 0.0f;
        SetIgnoreCollision(false);
        return;
    }
    if (IsRecovering()) {
        ignoreCollisionTimer = 0.0f;
        SetIgnoreCollision(true);
        return;
    }
    if (!carCollider || carCollider->GetSceneObject().Layer() != Core::Layers::IgnoreCarCollision()) {
        return;
    }
    ignoreCollisionTimer += deltaTime;
    if (ignoreCollisionTimer <= IgnoreCollisionCheckSeconds) {
        return;
    }
    ignoreCollisionTimer = 0.0f;
    if (engine::Physics::OverlapSphere(GetTransform().Position(), IgnoreCollisionRadius, Core::Layers::CarLayers())
            .empty()) {
        SetIgnoreCollision(false);
    }
}

} // namespace Module::Cars
