/*
 * Sets a rival car's pace against the player's and steers it around cars and barriers. Update
 * measures the progress gap and turns it into a desired speed for the assists or a torque factor
 * for the engine; FixedUpdate casts ten rays and turns their hits into slow-downs and an avoidance
 * angle. Init must come first, and SetEnabled starts the rays after a delay. The tuning written by
 * ApplyDifficulty feeds the catch-up rule, while the left and right hit counters carry the rays'
 * findings from one physics step to the next.
 */
#include "cars/modules/AI.h"

#include "cars/catalogue/Car.h"
#include "cars/controller/CarController.h"
#include "cars/modules/Assists.h"
#include "cars/modules/Engine.h"
#include "cars/modules/TurboModule.h"
#include "cars/presentation/CarVisualsSeam.h"
#include "cars/race/CarRacer.h"
#include "cars/race/GamePhase.h"
#include "cars/services/GameModeServices.h"
#include "cars/tracker/WaypointTracker.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerMetricData.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tween/Tweens.h"
#include "foundation/constants/Layers.h"
#include "foundation/constants/Tags.h"
#include "foundation/utils/LayerMaskData.h"
#include "foundation/utils/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Module::Cars {

using Core::Difficulty;
namespace math = engine::math;
using engine::Vector3;

namespace {

constexpr float FinishedTorqueHack = 0.5f;
constexpr float SensorsDelay = 1.2f;
constexpr float AvoidTime = 3.0f;
// Turns the summed hit counters into an angle: 0.5 on one side gives 0.9.
constexpr float AvoidGain = 1.8f;
// Above this caution no torque factor beyond CautionTorqueCap reaches the engine.
constexpr float CautionLimit = 0.7f;
constexpr float CautionTorqueCap = 1.05f;
// The AI fires its turbo only below this caution.
constexpr float TurboCautionLimit = 0.45f;
// A running turbo is interrupted once the car's SpeedFactor is below this.
constexpr float TurboEndSpeedFactor = 0.15f;
// Races won against rivals after which a player meets the full tuning.
constexpr int NewPlayerWins = 20;

// A car's speed change per sensor, for a car hit at closeness t.
enum class CarSpeed : std::uint8_t { None, Front, Side, Angled, Rear, Flank };

// The row index is the sensor number, which SensorRays, SensorLength and Counter share; changing
// the order in one means changing it in all of them.
struct SensorRule {
    CarSpeed carSpeed;
    // Only the player's car counts as a car.
    bool playerOnly;
};

// In the order the rays are cast: front, rear, front-left, front-left angled, left rearward, left forward,
// front-right, front-right angled, right forward, right rearward.
constexpr std::array<SensorRule, AI::SensorCount> Rules = {{
    {CarSpeed::Front, false},
    {CarSpeed::Rear, false},
    {CarSpeed::Side, false},
    {CarSpeed::Angled, true},
    {CarSpeed::Flank, false},
    {CarSpeed::None, false},
    {CarSpeed::Side, false},
    {CarSpeed::Angled, false},
    {CarSpeed::None, false},
    {CarSpeed::Flank, false},
}};

constexpr int FrontSensor = 0;
constexpr int RearSensor = 1;

// The turn by degrees about up, positive turning forward toward the right.
engine::Quaternion Turn(float degrees, const Vector3& up) {
    return engine::Quaternion::AngleAxis(degrees, up);
}

// The same turn the other way: Turn(-degrees, up), to the bit (the sine is odd and the cosine even).
engine::Quaternion Reversed(const engine::Quaternion& turn) {
    return {-turn.x, -turn.y, -turn.z, turn.w};
}

// The vector's components without their signs.
Vector3 Magnitudes(const Vector3& v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

// Both ends included.
float RandomInt(int min, int max) {
    // The integer range leaves out its upper end, hence the + 1: RandomInt(30, 34) can draw 34.
    return static_cast<float>(engine::Random::Simulation().Range(min, max + 1));
}

// Null means there is no player racer yet or it has no controller; Init then waits instead of
// tuning at once.
CarController* PlayerRacerCar() {
    Core::CarRacer* player = Core::CarRacer::player;
    return player ? player->controller.Get() : nullptr;
}

} // namespace

// Each field's current value is passed as the fallback for its key.
void AI::Deserialize(const engine::Json& data) {
    detectLayers = OstrelLib::Utils::ReadLayerMask(data, "detectLayers", detectLayers);
    midSensorLength = engine::JsonValue(data, "midSensorLength", midSensorLength);
    fwdMidOriginDist = engine::JsonValue(data, "fwdMidOriginDist", fwdMidOriginDist);
    sideMidDist = engine::JsonValue(data, "sideMidDist", sideMidDist);
    frontSensorsAngle = engine::JsonValue(data, "frontSensorsAngle", frontSensorsAngle);
    sidewaySensorLength = engine::JsonValue(data, "sidewaySensorLength", sidewaySensorLength);
    sideSensorsAngle = engine::JsonValue(data, "sideSensorsAngle", sideSensorsAngle);
}

void AI::Init(CarController* owner, Difficulty value) {
    rival = owner->RacerData();
    Initialize(owner);
    difficulty = value;
    engine::SceneObject* camera = engine::SceneObject::FindWithTag("MainCamera");
    gameCamera = camera ? &camera->GetTransform() : nullptr;
    playerCarCtrl = PlayerRacerCar();
    // The tuning depends on the player's car, so it is applied now or, when there is none, at the
    // end of the wait. Until then Update does nothing for an unfinished race.
    if (playerCarCtrl) {
        SetDifficulty(difficulty);
    } else {
        WaitForPlayerCar().Forget();
    }
}

// Suspends until a player car exists. The wait is bound to this car's destruction, and the
// cancelled path leaves without touching a member.
engine::Task<void> AI::WaitForPlayerCar() {
    engine::WaitUntil found([] { return PlayerRacerCar() != nullptr; }, car->GetCancellationTokenOnDestroy());
    try {
        co_await found;
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    playerCarCtrl = PlayerRacerCar();
    // A rival set up before the player still races with its tuning.
    SetDifficulty(difficulty);
}

// Gathers the live inputs of the tuning and leaves the arithmetic to ApplyDifficulty. The Group B
// flag is read through playerCarCtrl, so that pointer has to be set beforehand; without it the
// flag is false.
void AI::SetDifficulty(Difficulty value) {
    Tuning tuning;
    if (const Core::CarRacer* racer = car ? car->RacerData() : nullptr) {
        tuning.level = racer->carUpgradeLevel;
    }
    if (const Core::CarRacer* player = Core::CarRacer::player) {
        tuning.playerLevel = player->carUpgradeLevel;
    }
    tuning.rallycross = Core::GameModeServices::Current().IsRallycrossGameType();
    tuning.wins = PlayerDB::Metric().rakipliPlayed;
    tuning.playerGroupB = playerCarCtrl && playerCarCtrl->Data && playerCarCtrl->Data->group == CarGroup::GROUP_B;
    if (car) {
        car->engine->SetForAI(tuning.level);
    }
    ApplyDifficulty(value, tuning);
}

// Sets the bounds between which the catch-up rule blends: the front values serve while the rival
// leads, the back ones and addCompetitivity while it trails. The order matters: base values, then
// the softening for new players, then the Group B bonus. The scaled values are assigned afresh on
// each call, so repeated calls do not compound.
void AI::ApplyDifficulty(Difficulty value, const Tuning& tuning) {
    difficulty = value;
    frontMinTorque = backMinTorque = 1.0f;
    const float level = static_cast<float>(tuning.level);
    const bool rallycross = tuning.rallycross;
    switch (value) {
    case Difficulty::Easy:
        slowDownDuration = 1.0f;
        if (rallycross) {
            turboTorque = 0.92f;
            // In rallycross the rival's own upgrades raise its torque: level 5 gives 0.72 + 0.18 =
            // 0.90. Outside rallycross they lower it.
            frontMinTorque = 0.72f + 0.036f * level;
            backMinTorque = 0.74f + 0.036f * level;
            minTorqueHack = engine::Random::Simulation().Range(0.55f, 0.65f);
            maxDistance = RandomInt(30, 34);
            addCompetitivity = 1.0f + 0.036f * level;
            break;
        }
        // Below level 1 turboTorque keeps the value it already had.
        if (tuning.level >= 1) {
            turboTorque = tuning.level == 1 ? 0.95f : (tuning.level == 2 ? 0.92f : 0.83f);
        }
        // Each level takes off 0.04: at level 3 the front bound is 0.54, the back bound 0.50 and
        // addCompetitivity 0.88.
        frontMinTorque = tuning.level <= 0 ? 0.66f : 0.66f - 0.04f * level;
        backMinTorque = tuning.level <= 0 ? 0.65f : 0.62f - 0.04f * level;
        minTorqueHack = 0.52f;
        maxDistance = 35.0f;
        addCompetitivity = tuning.level <= 0 ? 0.99f : 1.0f - 0.04f * level;
        break;
    case Difficulty::Medium: {
        slowDownDuration = 1.0f;
        turboTorque = tuning.level <= 2 ? 1.0f : 0.95f;
        frontMinTorque = 0.61f;
        backMinTorque = 0.8f;
        // The bonuses add up: a level 1 rival against a level 3 player in rallycross gets 0.02 +
        // 0.005 + 0.008, so minTorqueHack becomes 0.633.
        float bonus = tuning.level <= 2 ? 0.02f : 0.016f;
        if (tuning.level < tuning.playerLevel) {
            bonus += 0.005f;
        }
        if (rallycross) {
            bonus += 0.008f;
        }
        minTorqueHack = 0.6f + bonus;
        maxDistance = 35.0f;
        addCompetitivity = 1.0f;
        break;
    }
    case Difficulty::Hard:
    case Difficulty::Imposible: {
        const bool hard = value == Difficulty::Hard;
        slowDownDuration = hard ? 0.6f : 0.3f;
        turboTorque = hard ? 1.0f : 1.1f;
        frontMinTorque = hard ? 1.0f : 1.15f;
        backMinTorque = hard ? 1.06f : 1.2f;
        if (rallycross) {
            minTorqueHack =
                hard ? engine::Random::Simulation().Range(0.82f, 0.9f) : engine::Random::Simulation().Range(1.0f, 1.1f);
            maxDistance = RandomInt(15, 19);
        } else {
            minTorqueHack = hard ? 0.75f : 1.01f;
            maxDistance = hard ? 25.0f : 20.0f;
        }
        addCompetitivity = hard ? 1.05f : 1.12f;
        break;
    }
    }
    // With fewer than NewPlayerWins wins, the two easier difficulties are scaled down by a factor
    // that climbs from start to 1. On Easy outside rallycross, 10 wins give 0.38 + 0.62 x 0.5 =
    // 0.69. minTorqueHack is not scaled.
    const bool softened = value == Difficulty::Easy || value == Difficulty::Medium;
    if (softened && tuning.wins < NewPlayerWins) {
        const float start = value == Difficulty::Easy ? (rallycross ? 0.52f : 0.38f) : (rallycross ? 0.8f : 0.66f);
        const float experience = math::Clamp01(static_cast<float>(tuning.wins) / NewPlayerWins);
        const float g = math::Clamp(start + (1.0f - start) * experience, start, 1.0f);
        addCompetitivity *= g;
        frontMinTorque *= g;
        backMinTorque *= g;
    }
    // The reciprocal turns a gap into a share of maxDistance: with 25, a gap of 10 becomes 0.4. It
    // has to be taken after the switch has settled maxDistance, which must not be zero.
    oran = 1.0f / maxDistance;
    // Added after the softening, so a new player in a Group B car meets the whole bonus.
    if (tuning.playerGroupB) {
        frontMinTorque += 0.025f;
        backMinTorque += 0.15f;
        addCompetitivity += 0.15f;
    }
}

void AI::SetEnabled(bool enable) {
    SubModule::SetEnabled(enable);
    // This part also runs when disabling, so the handler stays attached and the end of a turbo
    // still clears turboRunning.
    if (car && car->TurboModuleExists()) {
        // One subscription whatever the number of calls.
        car->turbo->OnStateChanged.Remove(this, &AI::OnTurboStateChanged);
        car->turbo->OnStateChanged.Add(this, &AI::OnTurboStateChanged);
    }
    if (!enable || !car) {
        return;
    }
    // Disabling does not clear sensorsActive here; FixedUpdate checks Enabled() itself, so the
    // rays rest while the module is off.
    engine::Tweens::DelayedCall(
        SensorsDelay, [this] { sensorsActive = true; }, true)
        .SetTarget(*car);
    if (playerCarCtrl) {
        return;
    }
    if (Core::CarRacer* player = Core::CarRacer::player; player && player->IsInScene()) {
        playerCarCtrl = player->controller.Get();
    } else if (engine::SceneObject* tagged = engine::SceneObject::FindWithTag(Core::Tags::Player)) {
        playerCarCtrl = tagged->FindInParents<CarController>();
    }
}

// The checks run in order of precedence. A finished car needs no player, so it is handled before
// the null check. While the player's IsTurboTimeout is false and the rival's own turbo is not
// running, pace is set through the desired speed and AITorqueHack keeps its last value; otherwise
// the catch-up torque applies.
void AI::Update(float deltatime) {
    deltaTime = deltatime;
    if (!car) {
        return;
    }
    if (car->State() == RaceState::Finished) {
        car->engine->AITorqueHack = FinishedTorqueHack;
        avoidCarAngle = 0.0f;
        CheckOptimization(deltatime);
        return;
    }
    if (!playerCarCtrl) {
        return;
    }
    CalculateDistanceToPlayer();
    if (car->State() == RaceState::Tutorial) {
        return;
    }
    if (!playerCarCtrl->IsTurboTimeout && !turboRunning) {
        SetDesiredSpeed(BoostSpeedPercent(), 1.0f);
        CheckOptimization(deltatime);
        return;
    }
    // Until the engine's start multiplier is within 0.01 of 1, the torque factor is left alone, so
    // the two do not act together.
    if (!OstrelLib::Utils::MathUtil::Approx(car->engine->revStartMult, 1.0f, 0.01f)) {
        return;
    }
    float factor = CatchUpTorque();
    // Checked after CatchUpTorque, which may just have fired the turbo: CheckTurbo does not look
    // at speed, so a turbo begun below the limit is interrupted in the same update.
    if (turboRunning && (car->State() != RaceState::Started || car->SpeedFactor < TurboEndSpeedFactor)) {
        EndTurbo();
    }
    if (car->assists->cautious > CautionLimit && factor > CautionTorqueCap) {
        factor = CautionTorqueCap;
    }
    car->engine->AITorqueHack = factor;
    CheckOptimization(deltatime);
}

float AI::BoostSpeedPercent() const {
    if (difficulty == Difficulty::Imposible) {
        return 1.0f + addCompetitivity;
    }
    const float r = math::Clamp01(distanceToPlayer * ONBES);
    return signedDistanceToPlayer > 1.0f ? math::Lerp(0.8f, 0.65f, r) : math::Lerp(0.65f, 0.8f, r);
}

// Blends a torque factor from the gap, where positive means the rival leads. On Hard with
// maxDistance 25, trailing by 10 gives 1.06 + 0.4 x (2.05 - 1.06) = 1.456, and leading by 20 gives
// a rate of 0.64 and 1.0 - 0.25 x 0.64 = 0.84. A lead above 0 and up to 1 still counts as
// trailing, with a rate near zero.
float AI::CatchUpTorque() {
    const float s = signedDistanceToPlayer;
    const auto ratio = [this](float k) { return math::Clamp01(k * distanceToPlayer * oran); };
    const auto behind = [&] { return math::Lerp(backMinTorque, 1.0f + addCompetitivity, distanceRate = ratio(1.0f)); };
    if (difficulty == Difficulty::Medium) {
        pathRate = car->GetPathRate();
    }
    // A very long lead, above 37.5 for a maxDistance of 25, skips the blend, the turbo check and
    // the turbo's torque floor.
    if (s > 1.5f * maxDistance) {
        return longDistTorqueHack;
    }
    float factor = 1.0f;
    switch (difficulty) {
    case Difficulty::Hard:
    case Difficulty::Imposible:
        CheckTurbo();
        if (s > 1.0f) {
            factor = math::Lerp(frontMinTorque, minTorqueHack, distanceRate = ratio(0.8f));
        } else {
            factor = s == 0.0f ? 1.15f : behind();
        }
        break;
    case Difficulty::Medium:
        // The draw is repeated on each call that gets here, so a failed one delays the turbo
        // rather than ruling it out.
        if (pathRate < 0.96f && engine::Random::Simulation().Value() > 0.4f) {
            CheckTurbo();
        }
        if (s > 1.0f) {
            factor = math::Lerp(frontMinTorque, minTorqueHack, distanceRate = ratio(1.0f));
        } else {
            factor = s == 0.0f ? 0.95f : behind() * math::Lerp(0.97f, 1.0f, math::Clamp01(1.0f - pathRate));
        }
        break;
    case Difficulty::Easy: {
        pathRate = car->GetPathRate();
        if (pathRate < 0.92f && s < maxDistance) {
            CheckTurbo();
        }
        const float early = math::Clamp01(1.0f - pathRate);
        if (s > 1.0f) {
            // Taking the larger rate slows a leading rival late in the race even when its lead is
            // small. With a lead of 7, maxDistance 35 and pathRate 0.5, the gap gives 0.186, so
            // 0.5 wins; bounds of 0.66 and 0.52 then yield 0.59.
            distanceRate = math::Clamp01(std::max(ratio(0.93f), pathRate));
            factor = math::Lerp(frontMinTorque, minTorqueHack, distanceRate);
        } else {
            factor = s == 0.0f ? math::Lerp(0.7f, 1.0f, early) : behind() * math::Lerp(0.75f, 1.0f, early);
        }
        break;
    }
    }
    // A floor, not a replacement: a catch-up factor already above turboTorque is kept.
    if (turboRunning && factor < turboTorque) {
        factor = turboTorque;
    }
    return factor;
}

// Fires the turbo when it is charged and idle, the race is running, and the car is free of
// collision, recovery and high caution. It can be called on each update, since a turbo in progress
// ends it early.
void AI::CheckTurbo() {
    if (!car || !car->TurboModuleExists() || car->State() != RaceState::Started) {
        return;
    }
    TurboModule& turbo = *car->turbo;
    if (turbo.IsPerforming() || !turbo.IsCharged() || !car->CollisionTimeout() || car->HasCollision() ||
        car->IsRecovering() || car->assists->cautious > TurboCautionLimit) {
        return;
    }
    turboRunning = true;
    turbo.Perform();
    if (rival) {
        rival->TurboStateChanged(true);
    }
}

// Leaves turboRunning alone; the flag falls when the turbo module reports its end to
// OnTurboStateChanged.
void AI::EndTurbo() {
    if (car && car->turbo) {
        car->turbo->Interrupt(true);
    }
}

// Passes on just the end of a turbo to the racer, because CheckTurbo has already announced the
// start.
void AI::OnTurboStateChanged(bool state) {
    turboRunning = state;
    if (!state && rival) {
        rival->TurboStateChanged(false);
    }
}

// Positive while the rival is ahead. Both car pointers must be set, which Update checks first.
void AI::CalculateDistanceToPlayer() {
    signedDistanceToPlayer = car->WP_Tracker->realProgress - playerCarCtrl->WP_Tracker->realProgress;
    distanceToPlayer = std::abs(signedDistanceToPlayer);
}

void AI::CheckOptimization(float deltatime) {
    if (!gameCamera) {
        return;
    }
    CarVisualsSeam& visuals = *car->visuals;
    if (car->GamePhase() == Core::Phase::FINISH) {
        visuals.SetOptimization(false);
        visuals.SetActive(true, true, -1.0f);
        return;
    }
    optimizationCounter += deltatime;
    if (optimizationCounter < optimizationInterval) {
        return;
    }
    optimizationCounter = 0.0f;
    // Squared distance spares a root, so the limits below are squares: 180 is about 13.4 units,
    // 300 about 17.3, 800 about 28.3 and 1000 about 31.6.
    const float q = (car->GetTransform().Position() - gameCamera->Position()).SqrMagnitude();
    optimizationDiff = q;
    // A body out of view keeps its visuals active when near the camera. The return leaves the
    // optimization setting as it was.
    if (!car->BodyMesh || !car->BodyMesh->IsVisible()) {
        visuals.SetActive(q <= 180.0f, true, -1.0f);
        return;
    }
    if (q >= 1000.0f) {
        visuals.SetActive(false, true, -1.0f);
    } else if (q >= 800.0f) {
        visuals.SetActive(false, false, 0.15f);
    } else {
        visuals.SetActive(true, false, -1.0f);
    }
    if (const Core::CarRacer* racer = car->RacerData(); racer && racer->OptimizationEnabled) {
        visuals.SetOptimization(q >= 300.0f);
    }
}

void AI::FixedUpdate(float) {
    if (!Inited() || !Enabled() || !car) {
        return;
    }
    if (sensorsActive) {
        Sensors();
        avoidCarAngle = AvoidAngle();
    }
    // A zero angle is not sent, so a clear road does not overwrite the angle handed over earlier.
    if (avoidCarAngle != 0.0f) {
        car->assists->SetAvoidAngle(avoidCarAngle, AvoidTime);
    }
}

// Hits on the left give a positive angle, hits on the right a negative one, and the larger size
// wins outright instead of the two cancelling. Left counters totalling 0.3 against 0.1 on the
// right give 0.54, not 0.36. An exact tie goes to the right.
float AI::AvoidAngle() const {
    const float left = AvoidGain * std::accumulate(avoidSol.begin(), avoidSol.end(), 0.0f);
    const float right = -AvoidGain * std::accumulate(avoidSag.begin(), avoidSag.end(), 0.0f);
    if (left == 0.0f && right == 0.0f) {
        return 0.0f;
    }
    return std::abs(left) > std::abs(right) ? left : right;
}

std::array<engine::Ray, AI::SensorCount> AI::SensorRays(const Vector3& position, const Vector3& up,
                                                        const Vector3& forward, const Vector3& right) const {
    const Vector3 front = position + up * 0.5f + forward * fwdMidOriginDist;
    const Vector3 frontLeft = front - right * sideMidDist;
    const Vector3 frontRight = front + right * sideMidDist;
    const Vector3 rear = position + up * 0.5f - forward * (0.7f * fwdMidOriginDist);
    const Vector3 side = position + Vector3::Up() * 0.5f;
    const Vector3 left = -right;
    // The rays turned both ways share one turn (reversing a turn gives the turn the other way, to the bit).
    const engine::Quaternion frontTurn = Turn(frontSensorsAngle, up);
    // A positive turn swings the left axis toward the front but the right axis toward the rear.
    // That is why the reversed turn makes the left rearward ray and the right forward one.
    const engine::Quaternion sideTurn = Turn(sideSensorsAngle, up);
    const engine::Quaternion sideTurnReversed = Reversed(sideTurn);
    return {{
        {front, forward},
        {rear, -forward},
        {frontLeft, forward},
        {frontLeft, Reversed(frontTurn) * forward},
        {side, sideTurnReversed * left},
        {side, sideTurn * left},
        {frontRight, forward},
        {frontRight, frontTurn * forward},
        {side, sideTurnReversed * right},
        {side, sideTurn * right},
    }};
}

// Works out how far the rays extend from the car and keeps the result until one of the six
// geometry values changes. With fwdMidOriginDist 2 and midSensorLength 10, the rear ray starts at
// -1.4 and is 7 long, so it ends at -8.4.
const AI::SensorShape& AI::ReachShape() {
    const std::array<float, 6> geometry = {fwdMidOriginDist,    sideMidDist,       midSensorLength,
                                           sidewaySensorLength, frontSensorsAngle, sideSensorsAngle};
    if (shape && shape->geometry == geometry) {
        return *shape;
    }
    // The rays lie in the car's forward-right plane, turned from the car's axes about its up. Their ends and origins,
    // ahead of the position (negative behind it) and to either side of it:
    const float front = fwdMidOriginDist;
    const float rear = -0.7f * fwdMidOriginDist;
    const float frontTurn = frontSensorsAngle * math::Deg2Rad;
    const float sideTurn = sideSensorsAngle * math::Deg2Rad;
    // These two lengths cover six rays: the angled front rays share the front ray's length, the
    // straight side-front ones the rear ray's.
    const float midLength = std::abs(SensorLength(FrontSensor));
    const float shortLength = std::abs(SensorLength(RearSensor));
    const float sideLength = std::abs(sidewaySensorLength);
    const float sideAhead = sideLength * std::abs(std::sin(sideTurn));
    const float angledAhead = front + midLength * std::cos(frontTurn);
    SensorShape& made = shape.emplace(SensorShape{});
    made.geometry = geometry;
    // Ray origins are included along with the ends, so the box also holds where each ray starts.
    made.behind = std::min({rear - shortLength, -sideAhead, front, angledAhead});
    made.ahead = std::max({front + midLength, front + shortLength, angledAhead, sideAhead, rear});
    made.aside = std::max(std::abs(sideMidDist) + midLength * std::abs(std::sin(frontTurn)),
                          sideLength * std::abs(std::cos(sideTurn)));
    // For rounding and for axes a hair off square.
    made.slack = 0.01f * std::max({midLength, shortLength, sideLength}) + 0.01f;
    return made;
}

engine::Bounds AI::SensorReach(const Vector3& position, const Vector3& up, const Vector3& forward,
                               const Vector3& right) {
    // Half a metre up: the car's up for the front and rear rays, the world's for the side ones.
    const SensorShape& reach = ReachShape();
    // Averages the two half-metre lifts, (up x 0.5 + world up x 0.5) / 2; the last term of the
    // extents covers half their difference when the car is tilted.
    const Vector3 center = position + forward * ((reach.behind + reach.ahead) * 0.5f) + (up + Vector3::Up()) * 0.25f;
    // Fits a world-aligned box around the turned one by adding each axis's size per component. A
    // forward of (0.6, 0, 0.8) with a half-length of 5 contributes 3 along x and 4 along z.
    const Vector3 extents = Magnitudes(forward) * ((reach.ahead - reach.behind) * 0.5f) +
                            Magnitudes(right) * reach.aside + Magnitudes(up - Vector3::Up()) * 0.25f;
    return {center, (extents * 1.001f + Vector3::One() * reach.slack) * 2.0f};
}

float AI::SensorLength(int sensor) const {
    switch (sensor) {
    case 0:
    case 3:
    case 7:
        return midSensorLength;
    case 1:
    case 2:
    case 6:
        return 0.7f * midSensorLength;
    default:
        return sidewaySensorLength;
    }
}

void AI::Sensors() {
    const engine::Transform& transform = car->GetTransform();
    const Vector3 position = transform.Position();
    const Vector3 up = transform.Up();
    const Vector3 forward = transform.Forward();
    const Vector3 right = transform.Right();
    // The rays start in or beside the car's own body, which they are not there to see. Without layers to detect, or
    // with nothing they may hit within their reach, no ray can hit: the rays are not made.
    const bool mayHit =
        detectLayers != 0 && sensorFan.Survey(SensorReach(position, up, forward, right), detectLayers,
                                              engine::QueryTriggerInteraction::UseGlobal, car->Rigid.Get());
    if (mayHit) {
        std::array<float, SensorCount> lengths{};
        for (int sensor = 0; sensor < SensorCount; ++sensor) {
            lengths[sensor] = SensorLength(sensor);
        }
        sensorFan.AimSurveyed(SensorRays(position, up, forward, right), lengths);
    }
    // Runs for each sensor even when no rays were made, because a hit count of zero is what resets
    // its counter.
    for (int sensor = 0; sensor < SensorCount; ++sensor) {
        ApplySensor(sensor, mayHit ? sensorFan.Raycast(sensor, results.data(), HitCapacity) : 0);
    }
}

// Applies the hits of one ray. Each qualifying hit counts separately, so two in one cast add to
// the counter twice. A ray that meets neither a car nor a barrier, yet hits something, leaves its
// counter unchanged.
void AI::ApplySensor(int sensor, int hits) {
    if (hits <= 0) {
        if (sensor == RearSensor) {
            avoidSag[4] = 0.0f;
        }
        // The front ray affects speed alone and has no counter to clear.
        if (sensor != FrontSensor) {
            Counter(sensor) = 0.0f;
        }
        return;
    }
    for (int i = 0; i < std::min(hits, HitCapacity); ++i) {
        const engine::RaycastHit& hit = results[i];
        if (!hit.collider) {
            continue;
        }
        if (Core::Tags::IsCar(hit.sceneObject)) {
            ApplyCarHit(sensor, hit);
        } else if (Core::Layers::IsBarrier(hit.sceneObject)) {
            ApplyBarrierHit(sensor, hit);
        }
    }
}

// Measured against midSensorLength for the shorter rays too: a hit at the very end of a 0.7-length
// ray already gives 0.3. Distances beyond midSensorLength give 0.
float AI::Closeness(float distance) const {
    return math::Clamp01(1.0f - distance / midSensorLength);
}

// Sets a speed by the sensor's rule, then lengthens that side's counter. With midSensorLength 10,
// a car 4 ahead gives t = 0.6 and a desired speed of 0.7 - 0.6 x 0.6 = 0.34. Cars behind or at the
// flank ask for slightly more than full speed instead. A playerOnly sensor ignores other cars
// altogether, counter included.
void AI::ApplyCarHit(int sensor, const engine::RaycastHit& hit) {
    const SensorRule& rule = Rules[sensor];
    if (rule.playerOnly && !Core::Tags::IsPlayer(hit.sceneObject)) {
        return;
    }
    const float t = Closeness(hit.distance);
    switch (rule.carSpeed) {
    case CarSpeed::Front:
        SetDesiredSpeed(math::Lerp(0.7f, 0.1f, t), slowDownDuration);
        break;
    case CarSpeed::Side:
        SetDesiredSpeed(math::Lerp(1.0f, 0.6f, t), slowDownDuration);
        break;
    case CarSpeed::Angled:
        SetDesiredSpeed(math::Lerp(1.0f, 0.7f, t), slowDownDuration);
        break;
    case CarSpeed::Rear:
        SetDesiredSpeed(1.05f, 0.3f);
        avoidSag[4] = 0.0f;
        break;
    case CarSpeed::Flank:
        SetDesiredSpeed(1.1f, 0.5f);
        break;
    case CarSpeed::None:
        break;
    }
    if (sensor != FrontSensor) {
        Counter(sensor) += deltaTime;
    }
}

void AI::ApplyBarrierHit(int sensor, const engine::RaycastHit& hit) {
    if (sensor == FrontSensor) {
        // Dividing by twice the ray's length makes t start at 0.5 where the ray ends, so a barrier
        // at its tip already asks for 0.75, falling to 0.5 on contact.
        const float t = math::Clamp01(1.0f - hit.distance / (2.0f * midSensorLength));
        SetDesiredSpeed(math::Lerp(1.0f, 0.5f, t), slowDownDuration);
    } else if (sensor != RearSensor && hit.distance < 1.0f) {
        Counter(sensor) += deltaTime;
    }
}

// Must not be called for the front sensor, whose index would fall before the array. Sensor 5 maps
// to avoidSol[3] and sensor 9 to avoidSag[3].
float& AI::Counter(int sensor) {
    // The rear sensor keeps the fifth left counter; the others fill the left side, then the right.
    if (sensor == RearSensor) {
        return avoidSol[4];
    }
    return sensor < 6 ? avoidSol[sensor - 2] : avoidSag[sensor - 6];
}

void AI::SetDesiredSpeed(float percent, float time) {
    car->assists->SetDesiredSpeed(percent, time);
}

} // namespace Module::Cars
