/*
 * Runs the turbo as a state machine: Charging fills it one level at a time up to the car's
 * capacity, Charged waits for Perform, Performing drains it over the boost's length, and Idle
 * covers the pauses between. Fill counts in levels, so 2.0 means two full charges, and a boost
 * takes its strength settings from the whole levels reached. OnUpdate drives charging and
 * boosting, while delayed calls lead from the end of a boost to the next charge. The tutorial uses
 * a single level of its own, which stops short of full until a trigger, two waits and a tween
 * finish it.
 */
#include "cars/modules/TurboModule.h"

#include "cars/controller/CarController.h"
#include "cars/modules/CarHitEvents.h"
#include "cars/race/CarRacer.h"
#include "cars/services/GameModeServices.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/physics/RigidBody.h"
#include "engine/tasks/Awaiters.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "foundation/constants/TweenAnimIds.h"
#include "foundation/utils/Easing.h"

namespace Module::Cars {

namespace {

namespace math = engine::math;

// Seconds between an emptied turbo and the start of its filling.
constexpr float ChargeDelay = 0.7f;
// Seconds between the normal end of a boost and the next charging.
constexpr float CompleteDelay = 0.5f;
// Seconds an interrupted filling holds.
constexpr float ChargingHoldSeconds = 1.5f;
// A smooth interrupt drains the rest of the boost this much faster.
constexpr float SmoothInterruptFactor = 0.3f;
// The forward shove of a boost, per unit of the car's mass, as an acceleration.
constexpr float PerformPush = 0.12f;
// Tutorial: the charge the filling stops at until the trigger, and the wait near it.
constexpr float TutorialMaxFill = 0.8f;
// With the ceiling at 0.8, the wait starts once the charge is above 0.7.
constexpr float TutorialTriggerMargin = 0.1f;
constexpr float TutorialTriggerSeconds = 3.0f;
// Tutorial: the tween of the charge to full, and the quiet time after the last hit before the turbo is offered.
constexpr float ReadyTweenSeconds = 0.25f;
constexpr float ReadyAfterCollisionSeconds = 1.2f;

// The elapsed fraction after a step; a length of 0 (a full start, bad data) ends at once, also on a zero step.
float Advance(float fraction, float deltaTime, float duration) {
    return duration > 0.0f ? fraction + deltaTime / duration : 1.0f;
}

} // namespace

TurboModule::TurboModule() : life(std::make_shared<engine::ObjectLife>()) {}

// Callbacks that hold this module must not outlive it: the life flag covers tweens and delayed
// calls, the cancelled token ends the two waiting coroutines, and the hit handler is removed from
// the car.
TurboModule::~TurboModule() {
    life->alive = false;
    lifetime.Cancel();
    if (car) {
        CarHitEvents::Remove(*car, this, &TurboModule::EndTurbo);
    }
}

void TurboModule::Read(const engine::Json& data) {
    xpMultiplier = engine::JsonValue(data, "xpMultiplier", xpMultiplier);
    tutorialLevel = engine::JsonValue(data, "tutorialLevel", tutorialLevel);
    levels = engine::JsonValue(data, "levels", levels);
    particleTemplate = engine::JsonValue(data, "particleTemplate", particleTemplate);
}

// The order counts: Level is clamped to the levels present, capacity follows from it, and the fill
// duration needs both. An upgrade level of 3 with at least three levels gives Level 2 and capacity
// 3. The racer's stored fill carries over, except in the tutorial, which starts empty.
void TurboModule::Initialize(Core::CarRacer* racer) {
    Reset();
    if (!racer || levels.empty()) {
        engine::Log::Error("The turbo stays off: {}", racer ? "its template has no levels" : "it has no racer");
        return;
    }
    Core::GameModeServices& mode = Core::GameModeServices::Current();
    isTutorial = mode.Exists() && mode.IsTutorial();
    fillTweenId = Core::TweenAnimIds::GetId();
    car = racer->controller.Get();
    if (car) {
        CarHitEvents::Add(*car, this, &TurboModule::EndTurbo);
    }
    if (isTutorial) {
        Fill = 0.0f;
        Level = 0;
    } else {
        Level = racer->carUpgradeLevel - 1;
        Fill = racer->turboFill;
    }
    Level = math::Clamp(Level, 0, static_cast<int>(levels.size()) - 1);
    capacity = Level + 1;
    SetStartFillDuration();
    if (Fill > capacity) {
        Fill = static_cast<float>(capacity);
    }
    maxCapacity = 4;
    xpMultiplier = ScaleByTrackXp(xpMultiplier);
    active = true;
    ChargeTurbo();
}

// This also drops the listeners of both events, and Initialize calls it first, so listeners have
// to be added after Initialize.
void TurboModule::Reset() {
    active = false;
    if (car) {
        CarHitEvents::Remove(*car, this, &TurboModule::EndTurbo);
    }
    lastDistance = 0.0f;
    Level = 0;
    prevFill = 0.0f;
    performTime = 0.0f;
    fillTime = 0.0f;
    XP = 0;
    TotalXP = 0;
    Fill = 0.0f;
    PerformInd = 0;
    lastPerformed = 0;
    Efficiency = 0.0f;
    Distance = 0.0f;
    TotalDistance = 0.0f;
    IsFull = false;
    OnStateChanged.Clear();
    OnReady.Clear();
    paused = false;
}

void TurboModule::SetStartFillDuration() {
    if (isTutorial || !IsPlayerCar()) {
        ResetFillDuration();
        return;
    }
    // The fill the player's race starts with shortens every charge until the first boost has ended.
    const float whole = levels[Level].fillDuration;
    // With 12 s for the whole turbo, capacity 3 and a starting fill of 1.5, a level takes 2 s
    // instead of 4. A start at full capacity gives 0, which Advance treats as done at once.
    durationPerLevelFill = (Fill > 0.0f ? whole * (1.0f - Fill / capacity) : whole) / capacity;
    fillDurationNeedsReset = true;
}

void TurboModule::ResetFillDuration() {
    durationPerLevelFill = isTutorial ? tutorialLevel.fillDuration : levels[Level].fillDuration / capacity;
    fillDurationNeedsReset = false;
}

void TurboModule::ChargeTurbo() {
    if (!active) {
        return;
    }
    // The tutorial's tween to full also writes Fill, so it must be stopped before charging takes
    // that value over.
    engine::Tweens::Kill(fillTweenId);
    After(ChargeDelay, [this] {
        // Checked again because the module may have been reset during the delay.
        if (active) {
            BeginCharging();
        }
    });
}

void TurboModule::BeginCharging() {
    fillTime = 0.0f;
    prevFill = Fill;
    if (isTutorial) {
        current = tutorialLevel;
        maxFill = TutorialMaxFill;
    } else {
        // The target is the next whole level: 0.4 aims at 1, 1.4 at 2 and 2.3 at 3, as far as
        // capacity allows. A fill of exactly 1 also aims at 1, and the first charging update then
        // moves the target on.
        maxFill = Fill <= 1.0f ? 1.0f : math::Max(2.0f, math::Ceil(Fill));
        maxFill = math::Clamp(maxFill, 1.0f, static_cast<float>(capacity));
        current = *LevelAt(FillIndex());
    }
    paused = false;
    Efficiency = 0.0f;
    state = TurboState::Charging;
}

// Time stands still for the turbo while it is paused or the race isn't running; the Idle and
// Charged states need no tick.
void TurboModule::OnUpdate(float deltaTime) {
    if (!car || paused || car->State() != RaceState::Started) {
        return;
    }
    if (state == TurboState::Charging) {
        UpdateCharging(deltaTime);
    } else if (state == TurboState::Performing) {
        UpdatePerforming(deltaTime);
    }
}

// Fill runs from prevFill to maxFill in durationPerLevelFill seconds, whatever the distance
// between them, so going from 1.4 to 2 takes as long as going from 1 to 2.
void TurboModule::UpdateCharging(float deltaTime) {
    // Reaching a level is handled on the following update, which adds no charge itself. With
    // capacity 3 the target steps from 1 to 2 to 3, and then the state becomes Charged and
    // listeners are told.
    if (math::Approximately(Fill, maxFill)) {
        if (isTutorial) {
            return;
        }
        prevFill = Fill;
        paused = false;
        Efficiency = 0.0f;
        fillTime = 0.0f;
        current = *LevelAt(FillIndex());
        if (maxFill < capacity) {
            maxFill += 1.0f;
        } else {
            state = TurboState::Charged;
            OnReady();
        }
        return;
    }
    if (isTutorial) {
        current = tutorialLevel;
    }
    fillTime = Advance(fillTime, deltaTime, durationPerLevelFill);
    if (maxFill > capacity) {
        maxFill = static_cast<float>(capacity);
    }
    Fill = prevFill + math::Clamp01(fillTime) * (maxFill - prevFill);
    if (!isTutorial) {
        if (math::Approximately(Fill, maxFill)) {
            // The exact whole number matters later: Perform truncates Fill to an integer, so
            // 2.9999 would boost as two levels instead of three.
            Fill = maxFill;
        }
        return;
    }
    if (Fill <= maxFill - TutorialTriggerMargin) {
        waitForTrigger = 0.0f;
        return;
    }
    waitForTrigger += deltaTime;
    // A collision doesn't reset the wait, it just holds back the trigger until the car is free
    // again.
    if (waitForTrigger > TutorialTriggerSeconds && !car->HasCollision()) {
        waitForTrigger = 0.0f;
        OnTurboTrigger();
    }
}

// The boost ends on the update after Fill has reached 0, so listeners get one frame with an empty
// turbo before the state changes.
void TurboModule::UpdatePerforming(float deltaTime) {
    if (math::Approximately(Fill, 0.0f)) {
        Fill = 0.0f;
        Efficiency = 0.0f;
        OnPerformComplete(false);
        return;
    }
    const float t = Advance(performTime, deltaTime, performDuration);
    // Fill is computed from the value at the start of the boost rather than reduced step by step.
    // Starting at 3 with a 4 s boost, 2.25 is left after one second.
    Fill = prevFill * (1.0f - math::Clamp01(t));
    performTime = t;
    // The last step may pass the end; the strength stays within 0..1.
    Efficiency = OstrelLib::Utils::Easing::InQuint(1.0f, 0.0f, math::Clamp01(t));
    if (!IsPlayerCar()) {
        return;
    }
    // The boost distance sums squared displacements per frame, so it depends on the frame rate; the HUD and the
    // experience are tuned to that.
    const engine::Vector3 position = CarPosition();
    if (position.SqrMagnitude() != playerLastPos.SqrMagnitude() && !car->IsRecovering() && !car->IsCrashing()) {
        Distance += (position - playerLastPos).SqrMagnitude();
        // The multiplier applies to the running Distance, not to the last step, so experience
        // grows faster the longer the boost lasts. With a multiplier of 10 and steps of 0.25,
        // three frames add 3, 5 and 8.
        XP += math::CeilToInt(xpMultiplier * Distance);
        playerLastPos = position;
    }
}

// Does nothing unless the turbo is Charged, so repeated calls during a boost have no effect. The
// boost's values are set before OnStateChanged, so listeners can read them there.
void TurboModule::Perform() {
    if (state != TurboState::Charged) {
        return;
    }
    engine::Tweens::Kill(fillTweenId);
    // Whole levels count: a fill of 3 picks index 2, the third level.
    PerformInd = math::Clamp(static_cast<int>(Fill) - 1, 0, capacity - 1);
    // Fill can't exceed capacity here, so a car with a capacity below 4 doesn't reach this even
    // when its own turbo is charged.
    IsFull = Fill >= maxCapacity;
    if (!car && Core::CarRacer::player) {
        car = Core::CarRacer::player->controller.Get();
    }
    current = isTutorial ? tutorialLevel : *LevelAt(PerformInd);
    lastPerformed = PerformInd;
    waitForTrigger = 0.0f;
    XP = 0;
    performDuration = current.performDuration;
    performTime = 0.0f;
    Efficiency = 1.0f;
    // Distance is measured from here, so movement before the boost isn't counted.
    playerLastPos = CarPosition();
    prevFill = Fill;
    state = TurboState::Performing;
    OnStateChanged(true);
    if (!isTutorial && car && car->Rigid) {
        const float push = car->Rigid->Mass() * PerformPush;
        car->Rigid->AddForce(car->GetTransform().Forward() * push, engine::ForceUnit::MetrePerSecondSquared);
    }
}

// A smooth interrupt shortens a boost, a hard one ends it, and either kind just holds a filling
// for a while. Idle and Charged are left alone, so a hit doesn't cost a finished charge.
void TurboModule::Interrupt(bool smooth) {
    if (state == TurboState::Performing) {
        if (smooth) {
            // The elapsed fraction stays and the length shrinks: halfway through a 4 s boost, the
            // remaining 2 s become 0.6 s.
            performDuration *= SmoothInterruptFactor;
        } else {
            OnPerformComplete(true);
        }
    } else if (state == TurboState::Charging) {
        paused = true;
        After(ChargingHoldSeconds, [this] { paused = false; });
    }
}

// The handler for the car's hits; a hit ends a running boost at once.
void TurboModule::EndTurbo() {
    Interrupt(false);
}

// Both ways lead back to charging, after 0.7 s when interrupted and after 1.2 s in total at a
// normal end. Listeners are called while Fill still has its last value, as it is cleared further
// down.
void TurboModule::OnPerformComplete(bool interrupt) {
    state = TurboState::Idle;
    if (interrupt) {
        OnStateChanged(false);
        BookDistanceAndCharge();
    } else {
        // An interrupted boost skips this, so the shortened fill time from the race start stays in
        // use until a boost runs to its end.
        if (fillDurationNeedsReset) {
            ResetFillDuration();
        }
        OnStateChanged(false);
        // The boost's Distance survives this delay, so the label can still show it.
        After(CompleteDelay, [this] {
            if (active) {
                BookDistanceAndCharge();
            }
        });
    }
    Efficiency = 0.0f;
    // Cleared after the next charge is scheduled but before it begins, since BeginCharging takes
    // its starting point from Fill.
    Fill = 0.0f;
    if (IsPlayerCar()) {
        TotalXP += XP;
    }
}

void TurboModule::BookDistanceAndCharge() {
    playerLastPos = CarPosition();
    TotalDistance += Distance;
    Distance = 0.0f;
    ChargeTurbo();
}

void TurboModule::OnTurboTrigger() {
    if (state != TurboState::Charging) {
        return;
    }
    // Leaving Charging keeps OnUpdate from writing Fill while the coroutine waits and the tween
    // runs. It also makes a second trigger do nothing.
    state = TurboState::Idle;
    WaitToSetReady().Forget();
}

engine::Task<void> TurboModule::WaitToSetReady() {
    try {
        // A destroyed car ends the wait too, because the other checks would dereference it; the
        // test after the wait then stops the sequence.
        engine::WaitUntil settled([this] { return !car || !(CarBusy() || !car->CollisionTimeout()); },
                                  lifetime.Token());
        co_await settled;
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    if (!car) {
        co_return;
    }
    engine::Tweens::To([this] { return Fill; }, [this](float value) { Fill = value; }, 1.0f, ReadyTweenSeconds)
        .SetId(fillTweenId)
        .SetTarget(this, life)
        .OnComplete([this] { WaitToRaiseReady().Forget(); });
}

engine::Task<void> TurboModule::WaitToRaiseReady() {
    waitForTrigger = 0.0f;
    paused = false;
    Efficiency = 0.0f;
    // The state changes before the wait, so Perform is already accepted while the ready signal is
    // held back until the car has settled.
    state = TurboState::Charged;
    try {
        engine::WaitUntil settled(
            [this] {
                return !car ||
                       !(CarBusy() || engine::Time::GameTime() < car->lastCollision + ReadyAfterCollisionSeconds);
            },
            lifetime.Token());
        co_await settled;
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    OnReady();
}

// Needs a live car; both waits test for one first.
bool TurboModule::CarBusy() const {
    return car->HasCollision() || car->IsCrashing() || car->IsRecovering();
}

// The index of the level now being filled: 1.4 gives 1, and a full turbo stays on the last level.
// Perform counts finished levels instead, so a fill of exactly 1 is index 0 there and 1 here when
// capacity is above 1.
int TurboModule::FillIndex() const {
    return static_cast<int>(math::Clamp(Fill, 0.0f, static_cast<float>(capacity - 1)));
}

float TurboModule::PerformingLevelRate() const {
    if (PerformInd == 0) {
        return 0.0f;
    }
    const float rate = static_cast<float>(PerformInd) / capacity;
    // The first level gives 0 and higher ones start above 0.25. With capacity 4, index 1 gives
    // 0.4375 and index 3 gives 0.8125; 1 isn't reached, as the index stays below capacity.
    return rate < 0.0f ? 0.25f : math::Min(rate, 1.0f) * 0.75f + 0.25f;
}

const TurboLevel* TurboModule::LevelAt(int index) const {
    static const TurboLevel none;
    // An index out of range yields a shared default level, so callers can dereference the result
    // without a check. Its boost length of 0 would end a boost on its first update.
    return index >= 0 && index < static_cast<int>(levels.size()) ? &levels[index] : &none;
}

// Colours follow the car's own Level rather than the level being filled, so they don't change
// while the turbo charges.
const TurboLevel* TurboModule::ColourLevel() const {
    if (isTutorial) {
        return &tutorialLevel;
    }
    return Level >= 0 && Level < static_cast<int>(levels.size()) ? &levels[Level] : nullptr;
}

engine::Color TurboModule::GetParticleColor() const {
    const TurboLevel* level = ColourLevel();
    return level ? level->particleColor : engine::Color::Clear();
}

engine::Color TurboModule::GetButtonColor() const {
    const TurboLevel* level = ColourLevel();
    return level ? level->buttonColor : engine::Color::Clear();
}

void TurboModule::ToString(IComboLabel& label) {
    // The label is written just when the distance has changed, and it keeps its last text once
    // Distance is back at 0.
    if (Distance > 0.0f && Distance != lastDistance) {
        lastDistance = Distance;
        label.ToFloatDistance(Distance * 3.0f);
    }
}

bool TurboModule::IsPlayerCar() const {
    return car && car->IsPlayer();
}

engine::Vector3 TurboModule::CarPosition() const {
    // Without a car the last position is returned, so no movement is measured.
    return car ? car->GetTransform().Position() : playerLastPos;
}

void TurboModule::After(float seconds, std::function<void()> action) {
    // The actions capture this, so they are tied to the life flag that the destructor clears.
    engine::Tweens::DelayedCall(seconds, std::move(action), true).SetTarget(this, life);
}

} // namespace Module::Cars
