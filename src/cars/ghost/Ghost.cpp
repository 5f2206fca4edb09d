/*
 * Drives a rival car along the racing line by moving its transform directly. SetForGame comes
 * first: it finds the body parts, starts the tracker and picks the speed profile and turbo
 * timings. Each frame OnUpdate turns the gap to the player into speedIntensity, and each physics
 * step OnFixedUpdate settles the car on the road, feels for walls and drives an arc toward the
 * tracker's target at that intensity. The two ticks also share caution and the random steering, so
 * a sharp bend damps the weaving and holds back the turbo.
 */
#include "cars/ghost/Ghost.h"

#include "cars/catalogue/CarSettings.h"
#include "cars/controller/CarController.h"
#include "cars/modules/Engine.h"
#include "cars/modules/TurboLevel.h"
#include "cars/race/CarRacer.h"
#include "cars/services/GameModeServices.h"
#include "cars/tracker/WaypointTracker.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "foundation/events/Callbacks.h"
#include "foundation/utils/Easing.h"
#include "foundation/utils/LayerMaskData.h"
#include "foundation/utils/SearchUtil.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Module::Cars {

using Core::Difficulty;
namespace math = engine::math;
using engine::Vector3;
using OstrelLib::Utils::Easing;
using OstrelLib::Utils::SearchUtil;

namespace {

constexpr float RecoverAfterAirborne = 1.5f;
constexpr float WallRayLength = 1.2f;
constexpr float GroundRayExtra = 0.11f;
constexpr float GroundLift = 0.98f;
constexpr float SinkPerMass = 0.0001f;
// The ghost's turbo fires only below this caution.
constexpr float TurboCautionLimit = 0.5f;
constexpr float MaxIntensity = 2.0f;
// The player's trouble slows the ghosts to this share.
constexpr float PlayerTroubleSpeed = 0.85f;

float RandomValue() {
    return engine::Random::Simulation().Value();
}

// Progress taken to the nearest metre, halves to the even neighbour.
float WholeMetres(float value) {
    return std::nearbyint(value);
}

} // namespace

Ghost::Ghost() : WP_Tracker(std::make_unique<WaypointTracker>()) {}

Ghost::~Ghost() = default;

void Ghost::Deserialize(const engine::Json& data) {
    PlayerLoopMono::Deserialize(data);
    // A profile absent from the template is read as an empty object and so gets the struct's
    // defaults.
    const auto read = [&data](const char* key) {
        return AISpeedProfile::Read(engine::JsonValue(data, key, engine::Json::object()));
    };
    easySlow = read("easySlow");
    easyMed = read("easyMed");
    easyHigh = read("easyHigh");
    mediumSlow = read("mediumSlow");
    mediumMed = read("mediumMed");
    mediumHigh = read("mediumHigh");
    highSlow = read("highSlow");
    highMed = read("highMed");
    highHigh = read("highHigh");
    topSpeedKMH = engine::JsonValue(data, "topSpeedKMH", topSpeedKMH);
    brakingIntensity = engine::JsonValue(data, "brakingIntensity", brakingIntensity);
    cautionAngle = engine::JsonValue(data, "cautionAngle", cautionAngle);
    maxSteeringAngle = engine::JsonValue(data, "maxSteeringAngle", maxSteeringAngle);
    minGripAmount = engine::JsonValue(data, "minGripAmount", minGripAmount);
    maxGripAmount = engine::JsonValue(data, "maxGripAmount", maxGripAmount);
    randomInterval = engine::JsonValue(data, "randomInterval", randomInterval);
    roadLayer = OstrelLib::Utils::ReadLayerMask(data, "roadLayer", roadLayer);
    obstacleLayer = OstrelLib::Utils::ReadLayerMask(data, "obstacleLayer", obstacleLayer);
    WP_Tracker->Deserialize(engine::JsonValue(data, "tracker", engine::Json::object()));
}

void Ghost::OnCreate() {
    PlayerLoopMono::OnCreate();
    self = &GetTransform();
    // A random row of the noise for each ghost, so that ghosts driving at the same time do not
    // weave in step.
    randomPerlIn = RandomValue() * 100.0f;
}

void Ghost::OnDestroy() {
    // A ghost destroyed during its intro is still registered, and the event must not call it
    // afterwards.
    Core::Callbacks::onGameIntroComplete.Remove(this, &Ghost::OnIntroComplete);
    PlayerLoopMono::OnDestroy();
}

// Null while there is no player or the player has no car, so callers check it at each use.
CarController* Ghost::PlayerCar() {
    Core::CarRacer* player = Core::CarRacer::player;
    return player ? player->controller.Get() : nullptr;
}

// Set-up.

void Ghost::DrawSlots() {
    engine::Random& random = engine::Random::Simulation();
    slowInd = random.Range(0, 3);
    // lower and higher are the two slots left after the slow one, so the draws cannot collide.
    // With slowInd 1 they are 0 and 2; a value of 0.7 then makes slot 0 medium and leaves slot 2
    // for the fast profile.
    const int lower = slowInd == 0 ? 1 : 0;
    const int higher = slowInd == 2 ? 1 : 2;
    mediumInd = random.Value() > 0.5f ? lower : higher;
}

void Ghost::SetForGame(Core::CarRacer& racer, Core::Difficulty racerDifficulty, int index) {
    // The slots are shared by the ghosts, so index 0 has to be set up first; the others then pick
    // their profiles from the same draw.
    if (index == 0) {
        DrawSlots();
    }
    CachePivots();
    Reset();
    rival = &racer;
    racerData = &racer;
    difficulty = racerDifficulty;
    const int level = racer.carUpgradeLevel;
    const auto levels = engine::JsonValue(CarSettings::Instance().turboModule, "levels", std::vector<TurboLevel>{});
    // Level 0 means no turbo, and a level past the table switches it off too, which also guards
    // the indexing below. With 4 entries, levels 1 to 3 are valid.
    turboModuleActive = level > 0 && level < static_cast<int>(levels.size());
    if (turboModuleActive) {
        turboChargeInterval = levels[level].fillDuration;
        turboPerformDuration = levels[level].performDuration;
    }
    WP_Tracker->Initialize(this);
    // PathLength is read after the tracker is initialised. The result covers all laps and is what
    // pathRate is measured against.
    pathLength = WP_Tracker->PathLength * static_cast<float>(racer.targetLaps);
    selfDownwards = -GetTransform().Up();
    // Starting the timer at the full interval makes the first OnUpdate draw its random values at
    // once.
    randomInterval = randomTimer = engine::Random::Simulation().Range(1.0f, 3.0f);
    if (CarController* player = PlayerCar()) {
        // The cast drops the fraction: a player's top speed of 55.5 becomes 199 km/h, and the
        // ghost's base speed below comes out at about 55.3.
        topSpeedKMH = static_cast<int>(player->engine->TopSpeed() * 3.6f);
    }
    TopSpeed = orgTopSpeed = static_cast<float>(topSpeedKMH) / 3.6f;
    maxSteeringAngle = engine::Random::Simulation().Range(2.6f, 3.2f);
    Devsir(SelectProfile(difficulty, index));
}

// Besides choosing a profile, this scales brakingIntensity in place for Medium and above, so a
// further call would compound the factor.
Ghost::AISpeedProfile Ghost::SelectProfile(Difficulty value, int index) {
    const auto bySlot = [index](const AISpeedProfile& slow, const AISpeedProfile& med, const AISpeedProfile& high) {
        return index == slowInd ? slow : (index == mediumInd ? med : high);
    };
    switch (value) {
    case Difficulty::Easy:
        return bySlot(easySlow, easyMed, easyHigh);
    case Difficulty::Medium:
        brakingIntensity *= 1.06f;
        return bySlot(mediumSlow, mediumMed, mediumHigh);
    case Difficulty::Hard:
        brakingIntensity *= 1.02f;
        return bySlot(highSlow, highMed, highHigh);
    case Difficulty::Imposible:
        break;
    }
    brakingIntensity *= 1.02f;
    // Imposible uses neither the template nor the slots. Fields not drawn here keep the struct's
    // defaults, so frontSpeed and backSpeed are 0 and turboSpeed is 1.
    AISpeedProfile drawn;
    drawn.topSpeedRate = engine::Random::Simulation().Range(1.0f, 1.1f);
    drawn.accelSpeed = engine::Random::Simulation().Range(2.0f, 4.0f);
    drawn.deccelSpeed = engine::Random::Simulation().Range(3.0f, 3.5f);
    drawn.maxDistance = engine::Random::Simulation().Range(20.0f, 30.0f);
    drawn.minCompetitivity = engine::Random::Simulation().Range(0.75f, 0.9f);
    drawn.addCompetitivity = 1.2f;
    return drawn;
}

void Ghost::Devsir(const AISpeedProfile& value) {
    profile = value;
    // Scaled from orgTopSpeed, not from TopSpeed, so applying another profile does not stack the
    // rates: 50 at a rate of 1.1 gives 55.
    TopSpeed = orgTopSpeed * value.topSpeedRate;
    turboSpeed = value.turboSpeed;
    accelSpeed = value.accelSpeed;
    deccelSpeed = value.deccelSpeed;
    frontSpeed = value.frontSpeed;
    backSpeed = value.backSpeed;
    minCompetitivity = value.minCompetitivity;
    addCompetitivity = value.addCompetitivity;
    maxDistance = value.maxDistance;
    // The inverse is kept so that Ratio only multiplies: a maxDistance of 25 gives 0.04, and a gap
    // of 20 with k at 0.8 then rates 0.64.
    oran = 1.0f / maxDistance;
}

void Ghost::CachePivots() {
    engine::Transform& root = GetTransform();
    mesh = GetSceneObject().FindInChildren<engine::MeshRenderer>(true);
    Vector3 extents;
    if (mesh) {
        BodyMeshTransform = &mesh->GetTransform();
        extents = mesh->GetBounds().extents;
        ExtendSizeZ = extents.z;
    }
    if (!BODY_PIVOT) {
        BODY_PIVOT = SearchUtil::FindRecursive(&root, BodyPivotName, false);
    }
    if (!BADGE_PIVOT) {
        BADGE_PIVOT = SearchUtil::FindRecursive(&root, BadgePivotName, false);
    }
    // Wheels already assigned are kept only if all four are there; one missing makes the search
    // replace the whole set.
    const bool complete = std::all_of(wheels.begin(), wheels.end(), [](const auto& wheel) { return bool(wheel); });
    if (!complete) {
        wheels = {SearchUtil::FindRecursive(&root, FL_NAME, false), SearchUtil::FindRecursive(&root, FR_NAME, false),
                  SearchUtil::FindRecursive(&root, RL_NAME, false), SearchUtil::FindRecursive(&root, RR_NAME, false)};
    }
    const float x = 0.6f * extents.x;
    const float y = -1.02f * extents.y;
    const float z = 0.8f * ExtendSizeZ;
    // The wheels are placed by the mesh's half extents because the ground rays start from them.
    // Extents of (1, 0.7, 2) put them at 0.6 to the side, 0.714 down and 1.6 to the front or back.
    // The order must match the names above, as the steering picks the front pair by index.
    const std::array<Vector3, 4> places = {Vector3(-x, y, z), Vector3(x, y, z), Vector3(-x, y, -z), Vector3(x, y, -z)};
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        if (wheels[i]) {
            wheels[i]->SetLocalPosition(places[i]);
        }
    }
    ready = true;
}

void Ghost::Reset() {
    state = RaceState::None;
    if (BODY_PIVOT) {
        BODY_PIVOT->SetLocalRotation(engine::Quaternion::Identity());
    }
}

// The car interface.

Vector3 Ghost::GetPosition() const {
    if (!BodyMeshTransform) {
        return GetTransform().Position();
    }
    const Vector3 body = BodyMeshTransform->Position();
    const Vector3 forward = BodyMeshTransform->Forward();
    // Progress is measured at the nose, half a body length ahead of the centre, and at a fixed
    // height so that slopes do not matter.
    return {body.x + forward.x * ExtendSizeZ, 1.0f, body.z + forward.z * ExtendSizeZ};
}

void Ghost::SetManualRevStatus(Core::ManualRevStatus status) {
    const float previous = accelSpeed;
    accelSpeed *= status == Core::ManualRevStatus::Success ? engine::Random::Simulation().Range(1.2f, 1.8f)
                                                           : engine::Random::Simulation().Range(0.8f, 1.0f);
    // The changed rate holds for 3 s and then runs back to the earlier one over 2 s. A success
    // that draws 1.5 on a rate of 3 gives 4.5, back at 3 after 5 s.
    engine::Tweens::To([this] { return accelSpeed; }, [this](float value) { accelSpeed = value; }, previous, 2.0f)
        .SetDelay(3.0f)
        .SetEase(engine::Ease::Linear)
        .SetTarget(*this);
}

float Ghost::GetProgressDistance() const {
    return WP_Tracker->baseProgressDistance;
}

float Ghost::GetRealProgressDistance() const {
    return WP_Tracker->realProgress;
}

float Ghost::GetJokerProgressDistance() const {
    return WP_Tracker->jokerProgressDistance;
}

float Ghost::LapLength() const {
    return WP_Tracker->PathLength;
}

void Ghost::PlayIntro(int delayStartMs, int delayCompleteMs) {
    (void)delayStartMs;
    (void)delayCompleteMs;
    SetEnabled(true);
    introSpeed = engine::Random::Simulation().Range(7.0f, 15.0f);
    introPlaying = true;
    // Once per intro, however often it is played.
    Core::Callbacks::onGameIntroComplete.Remove(this, &Ghost::OnIntroComplete);
    Core::Callbacks::onGameIntroComplete.Add(this, &Ghost::OnIntroComplete);
    // The state is not changed here: Move only follows the player's speed, while the lap timer and
    // the turbo wait for SetActive to set Started.
    active = true;
}

void Ghost::OnIntroComplete() {
    active = false;
    introPlaying = false;
    Core::Callbacks::onGameIntroComplete.Remove(this, &Ghost::OnIntroComplete);
}

void Ghost::SetActive(bool value, Driver driver) {
    (void)driver;
    // Switching off stops the driving but leaves the race state as it was.
    active = value;
    if (value) {
        state = RaceState::Started;
    }
}

void Ghost::DestroyCar() {
    active = false;
    engine::Destroy(&GetSceneObject());
}

void Ghost::Pause(bool paused) {
    if (active) {
        SetPaused(paused);
    }
}

bool Ghost::IsVisible() const {
    return mesh && mesh->IsVisible();
}

// Per frame.

void Ghost::OnUpdate() {
    if (!active || !ready) {
        return;
    }
    if (state == RaceState::Started && racerData) {
        racerData->lapTimer = Core::GameModeServices::Current().LapTimer() - racerData->totalTime;
    }
    // New tracker offsets are drawn before the tracker updates, and the challenge comes last
    // because it reads the progress the tracker has just worked out.
    SetRandomValues();
    WP_Tracker->Update(engine::Time::DeltaTime());
    CheckChallenge();
}

void Ghost::SetRandomValues() {
    randomTimer += deltaTime;
    if (randomTimer < randomInterval) {
        return;
    }
    // Cleared before the crash and recovery check, so a draw skipped there waits another full
    // interval.
    randomTimer = 0.0f;
    if (isCrashing || isRecovering) {
        return;
    }
    WP_Tracker->positionOffset = engine::Random::Simulation().Range(5.0f, 9.0f);
    WP_Tracker->rotationOffset = 1.1f * WP_Tracker->positionOffset;
    minGripAmount = engine::Random::Simulation().Range(0.8f, 1.2f);
    maxGripAmount = engine::Random::Simulation().Range(1.3f, 1.6f);
    const float v = RandomValue();
    // The same draw gives side and size: with caution 0.25, 0.8 steers 1.92 to the right and 0.3
    // steers 0.72 to the left. Full caution removes the offset.
    randomSteeringSide = (1.0f - caution) * v * 3.2f * (v > 0.5f ? 1.0f : -1.0f);
    randomSpeed = math::Clamp(v, 0.95f, 1.1f);
}

float Ghost::Ratio(float k) const {
    return math::Clamp01(k * distanceToPlayer * oran);
}

void Ghost::CalculateProgressToPlayer() {
    if (CarController* player = PlayerCar()) {
        // Positive when the ghost leads. Rounding to whole metres makes a gap of exactly 0 a real
        // case for CheckChallenge: 1050.4 against 1042.6 gives 7. Without a player's car the last
        // gap stays.
        signedDistanceToPlayer = WholeMetres(WP_Tracker->realProgress) - WholeMetres(player->WP_Tracker->realProgress);
        distanceToPlayer = std::abs(signedDistanceToPlayer);
    }
    // A race without length has no progress to rate.
    pathRate = pathLength == 0.0f ? 0.0f : std::min(std::abs(WP_Tracker->baseProgressDistance / pathLength), 1.0f);
}

void Ghost::CheckChallenge() {
    CalculateProgressToPlayer();
    const float s = signedDistanceToPlayer;
    float intensity = longDistSpeed;
    // A ghost further ahead than this takes longDistSpeed, and its turbo is not ticked. With a
    // maxDistance of 20 the limit is a lead of 30.
    if (s <= 1.5f * maxDistance) {
        // The further back the ghost is, the closer it gets to 1 + addCompetitivity: from 1.0 with
        // an addition of 0.4, a ratio of 0.5 gives 1.2. The ratio is also stored in distanceRate.
        const auto behind = [this](float back, float k) {
            return math::Lerp(back, 1.0f + addCompetitivity, distanceRate = Ratio(k));
        };
        switch (difficulty) {
        case Difficulty::Hard:
        case Difficulty::Imposible:
            CheckTurbo();
            if (s > 1.0f) {
                intensity = math::Lerp(frontSpeed, minCompetitivity, distanceRate = Ratio(0.8f));
            } else {
                intensity = s == 0.0f ? 1.1f : behind(backSpeed, 1.0f);
            }
            break;
        case Difficulty::Medium:
            CheckTurbo();
            // Early in the race the charge runs twice as fast.
            if (pathRate < 0.97f) {
                CheckTurbo();
            }
            if (s > 1.0f) {
                intensity = math::Lerp(frontSpeed, minCompetitivity, distanceRate = Ratio(1.0f));
            } else {
                intensity = s == 0.0f ? 0.95f : behind(0.8f * backSpeed, 1.05f);
            }
            break;
        case Difficulty::Easy: {
            if (pathRate < 0.95f) {
                CheckTurbo();
            }
            // Fades the Easy ghost as the race goes on: with minCompetitivity at 0.8 the factor is
            // 1 at the start, 0.92 halfway and 0.84 at the end. It applies when the ghost is level
            // or behind.
            const float early = math::Lerp(1.05f * minCompetitivity, 1.0f, math::Clamp01(1.0f - pathRate));
            if (s > 1.0f) {
                // Race progress counts as well as the gap, so a leading Easy ghost slows toward
                // the finish: a gap ratio of 0.3 at 90 percent of the race rates 0.9.
                distanceRate = math::Clamp01(std::max(Ratio(0.95f), pathRate));
                intensity = math::Lerp(frontSpeed, minCompetitivity, distanceRate);
            } else {
                intensity = s == 0.0f ? early : behind(backSpeed, 1.0f) * early;
            }
            break;
        }
        }
        if (turboRunning && intensity < turboSpeed) {
            intensity = turboSpeed;
        }
    }
    const float x = randomSpeed * intensity;
    // The floor holds even after the random factor: with minCompetitivity at 0.8, a product of 0.7
    // becomes 0.8, and 2.4 is cut to MaxIntensity.
    speedIntensity = x >= minCompetitivity ? std::min(x, MaxIntensity) : minCompetitivity;
}

void Ghost::CheckTurbo() {
    if (!turboModuleActive) {
        return;
    }
    const float now = engine::Time::GameTimeFloat();
    if (turboRunning) {
        // The boost is timed by game time, not by counted steps: one begun at 20 with a duration
        // of 3 ends at the first check after 23.
        if (now <= turboPerformTime + turboPerformDuration) {
            return;
        }
        turboRunning = false;
        RaiseTurboState(false);
    }
    // In a sharp bend the charge pauses but is not lost; it goes on from the same value once
    // caution drops.
    if (state != RaceState::Started || caution > TurboCautionLimit) {
        return;
    }
    turboChargeTimer += deltaTime;
    if (turboChargeTimer <= turboChargeInterval) {
        return;
    }
    // Cleared before the draw, so a charge that does not fire, four in ten, has to build up again
    // in full.
    turboChargeTimer = 0.0f;
    if (RandomValue() > 0.4f) {
        turboRunning = true;
        turboPerformTime = now;
        RaiseTurboState(true);
    }
}

void Ghost::RaiseTurboState(bool value) {
    if (rival) {
        rival->TurboStateChanged(value);
    }
}

// Per physics step.

void Ghost::OnFixedUpdate() {
    deltaTime = engine::Time::FixedDeltaTime();
    // The ground check does not need the ghost to be active, so a car waiting at the start still
    // settles on the road.
    if (ready) {
        Gravity_CollisionDetection();
    }
    if (active) {
        Move();
    }
}

void Ghost::Gravity_CollisionDetection() {
    engine::Transform& transform = GetTransform();
    const float rayLength = rayOriginOffset + GroundRayExtra;
    bool anyGrounded = false;
    for (const auto& wheel : wheels) {
        if (!wheel) {
            continue;
        }
        const Vector3 up = wheel->Up();
        engine::RaycastHit hit;
        // The ray starts above the wheel by rayOriginOffset, so a wheel that has sunk slightly
        // still finds the road, and it ends 0.11 below the wheel.
        if (engine::Physics::Raycast(wheel->Position() + up * rayOriginOffset, -up, hit, rayLength, roadLayer)) {
            anyGrounded = true;
            // The push is zero when the hit lies at 0.98 of the ray, upward when nearer and
            // downward when further. With a ray of 0.61, a hit at 0.305 gives 0.48 upward before
            // smoothing.
            gravity = -selfDownwards * (GroundLift - hit.distance / rayLength);
        } else {
            gravity = selfDownwards * (mass * SinkPerMass);
        }
        // Smoothing carries over from wheel to wheel, and the car is moved once for each wheel, so
        // later rays start from the corrected position.
        totalGravity = Vector3::Lerp(totalGravity, gravity, math::Clamp01(deltaTime * damper));
        transform.SetPosition(transform.Position() + totalGravity);
    }
    grounded = anyGrounded;
    if (!grounded) {
        notGroundedTimer += deltaTime;
        if (notGroundedTimer > RecoverAfterAirborne) {
            Recover(deltaTime);
        }
    }
    CheckWalls();
}

void Ghost::CheckWalls() {
    collisionDetectionTimer += deltaTime;
    // Between checks the last wallSteer stays in force.
    if (collisionDetectionTimer < collisionDetectionInterval) {
        return;
    }
    collisionDetectionTimer = 0.0f;
    const engine::Transform& transform = GetTransform();
    const Vector3 origin = transform.Position() - transform.Forward();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, -transform.Right(), hit, WallRayLength, obstacleLayer)) {
        randomSteeringSide = 0.0f;
        // A wall on the left steers right, harder when close: 0.5 at contact, 0.38 at 0.4 and 0.2
        // from a distance of 1. The left is tested first and wins when both sides are near; the
        // right side pushes back more gently.
        wallSteer = math::Lerp(0.5f, 0.2f, math::Clamp01(hit.distance));
    } else if (engine::Physics::Raycast(origin, transform.Right(), hit, WallRayLength, obstacleLayer)) {
        wallSteer = -math::Lerp(0.2f, 0.1f, math::Clamp01(hit.distance));
    } else {
        wallSteer = 0.0f;
    }
}

void Ghost::Recover(float delta) {
    if (isRecovering || grounded) {
        return;
    }
    isRecovering = true;
    // The ghost restarts from standstill, and clearing the timer gives it the full airborne time
    // again before another recovery.
    currentSpeed = desiredSpeed = notGroundedTimer = 0.0f;
    Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::Identity();
    WP_Tracker->GetCurrentWaypoint(position, rotation);
    GetTransform().SetPositionAndRotation(position, rotation);
    // Updates the tracker from the new place at once, so the next Move does not steer by the
    // target from before the jump.
    WP_Tracker->Update(delta);
    isRecovering = false;
}

void Ghost::Move() {
    engine::Transform& transform = GetTransform();
    if (introPlaying) {
        if (CarController* player = PlayerCar()) {
            // In the intro the ghost rolls straight ahead and eases toward the player's speed;
            // introSpeed sets how quickly it adapts.
            currentSpeed = math::Lerp(currentSpeed, player->GetSpeed(), math::Clamp01(deltaTime * introSpeed));
        }
        transform.SetPosition(transform.Position() + transform.Forward() * (currentSpeed * deltaTime));
        return;
    }
    Target = WP_Tracker->Target;
    if (!Target) {
        return;
    }
    const Vector3 target = Target->Position();
    targetPosition = Vector3(target.x, transform.Position().y, target.z);
    const float angle = Vector3::Angle(Target->Forward(), transform.Forward());
    // Caution is the heading error as a share of cautionAngle: 10 degrees out of 40 gives 0.25. A
    // cautionAngle of 0 turns caution off and avoids the division.
    caution = cautionAngle == 0.0f ? 0.0f : math::Clamp01(angle / cautionAngle);
    const Vector3 side = Target->Right() * (1.0f - caution);
    targetPosition += side * randomSteeringSide;
    const float n = math::PerlinNoise(engine::Time::GameTimeFloat() * 0.5f, randomPerlIn);
    // Maps noise from 0..1 to a sideways shift of -2..2: 0.75 moves the aim 1 to the right at zero
    // caution.
    targetPosition += side * ((2.0f * n - 1.0f) * 2.0f);
    // Caution takes off up to brakingIntensity of the top speed: at 50, with an intensity of 0.4
    // and caution 0.5, it is 40.
    const float top = math::Lerp(TopSpeed, TopSpeed * (1.0f - brakingIntensity), caution);
    desiredSpeed = top * speedIntensity;
    if (const CarController* player = PlayerCar(); player && (player->IsCrashing() || player->IsRecovering())) {
        desiredSpeed *= PlayerTroubleSpeed;
    }
    currentSpeed = desiredSpeed > currentSpeed ? Easing::InQuad(currentSpeed, desiredSpeed, deltaTime * accelSpeed)
                                               : Easing::OutQuad(currentSpeed, desiredSpeed, deltaTime * deccelSpeed);
    const Vector3 local = transform.InverseTransformPoint(targetPosition);
    const float distance = local.Magnitude();
    // The sideways share of the way to the target, from -1 to 1. A target 3 to the right at a
    // distance of 5 gives 0.6, which a maximum angle of 3 turns into 1.8 degrees before wall and
    // grip.
    const float aim = distance > 0.0f ? local.x / distance : 0.0f;
    currentSteeringAngle = maxSteeringAngle * (aim + wallSteer) * math::Lerp(minGripAmount, maxGripAmount, caution);
    TurnBodyPivot();
    DriveArc();
}

void Ghost::TurnBodyPivot() {
    if (!BODY_PIVOT) {
        return;
    }
    // The body turns faster at speed, and the added 0.1 keeps it turning when the car stands.
    const float t = math::Clamp01((math::Clamp01(currentSpeed / TopSpeed) + 0.1f) * deltaTime);
    const Vector3 pivot = BODY_PIVOT->EulerAngles();
    // Takes the short way round: from 350 to 10 degrees the difference is 20, and from 10 to 350
    // it wraps to -20.
    float delta = math::Repeat(Target->EulerAngles().y - pivot.y, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    BODY_PIVOT->SetEulerAngles(Vector3(pivot.x, pivot.y + t * delta, pivot.z));
}

void Ghost::DriveArc() {
    engine::Transform& transform = GetTransform();
    // Zero steering has no finite radius, so the car goes straight.
    if (currentSteeringAngle == 0.0f) {
        transform.SetPosition(transform.Position() + transform.Forward() * (currentSpeed * deltaTime));
        currentRadius = innerRadius = 0.0f;
        return;
    }
    const float radius = CalculateSteeringRadius();
    currentRadius = radius;
    neg = currentSteeringAngle < 0.0f ? -1.0f : 1.0f;
    // The angle of the arc driven in this step, in degrees: 0.4 along a radius of 40 is about
    // 0.57.
    const float step = currentSpeed * deltaTime / (2.0f * math::PI * radius) * 360.0f;
    const float theta = step * math::Deg2Rad;
    const Vector3 forward = transform.Forward();
    const Vector3 right = transform.Right();
    // Moves along the circle using the axes read before the turn; the rotation by the same angle
    // afterwards keeps the car's heading along the arc.
    transform.SetPosition(transform.Position() + forward * (radius * std::sin(theta)) +
                          right * ((1.0f - std::cos(theta)) * radius * neg));
    transform.Rotate(Vector3(0.0f, step * neg, 0.0f));
}

float Ghost::CalculateSteeringRadius() {
    // The cosine of 90 minus the angle is its sine, so this is half the axle distance over the
    // sine and carries the steering's sign. An axle distance of 2.6 at 3 degrees gives about 24.8.
    innerRadius = 0.5f * axleDistance / std::cos((90.0f - currentSteeringAngle) * math::PI / 180.0f);
    const engine::Ref<engine::Transform>& wheel = currentSteeringAngle > 0.0f ? wheels[1] : wheels[0];
    if (!wheel) {
        return std::abs(innerRadius);
    }
    const Vector3 centre = wheel->Position() + wheel->Right() * innerRadius;
    // The circle's centre lies on the line through the inner front wheel's side axis, and the
    // car's own distance to it is the radius DriveArc follows. The sign is dropped here, as
    // DriveArc takes the side from neg.
    return Vector3::Distance(GetTransform().Position(), centre);
}

} // namespace Module::Cars
