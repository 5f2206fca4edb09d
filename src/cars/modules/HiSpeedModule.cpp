/*
 * Turns a car's speed into timed bonus runs, advanced by one OnUpdate call per frame. A run begins
 * once any start delay has been used up at high speed, then gathers time and experience until the
 * car has been slow for long enough or faces the wrong way. End books the run into the totals,
 * whereas the car's hit events lead to Clear, which stops it unbooked and sets the start delay.
 */
#include "cars/modules/HiSpeedModule.h"

#include "cars/controller/CarController.h"
#include "cars/modules/CarHitEvents.h"
#include "data/settings/DefaultSettings.h"
#include "engine/math/MathFunctions.h"

namespace Module::Cars {

HiSpeedModule::~HiSpeedModule() {
    Unsubscribe();
}

void HiSpeedModule::Initialize(CarController* owner) {
    // Must come before car is replaced, since the handler is removed from the car it was added to.
    Unsubscribe();
    car = owner;
    if (car) {
        CarHitEvents::Add(*car, this, &HiSpeedModule::Clear);
    }
    xpMultiplier = ScaleByTrackXp(DefaultSettings::Instance().hiSpeedTimeXP);
}

void HiSpeedModule::OnUpdate(float deltaTime) {
    if (!car || car->isWrongWay) {
        End();
        return;
    }
    // A running turbo counts as full speed, so it passes both limits.
    const float speed = car->IsTurboRunning() ? 1.0f : car->SpeedFactor;
    if (!isInHiSpeed && speed >= hiSpeedLimit) {
        if (hiSpeedStartCounter > 0.0f) {
            hiSpeedStartCounter -= deltaTime;
        }
        if (hiSpeedStartCounter > 0.0f) {
            return;
        }
        hiSpeedEndCounter = 0.0f;
        isInHiSpeed = true;
        OnHiSpeedStateChanged(true);
    }
    if (!isInHiSpeed) {
        return;
    }
    // Between the limits a run continues but none begins: 0.61 sustains one, 0.62 is needed to
    // start.
    if (speed < hiSpeedEndLimit) {
        hiSpeedEndCounter += deltaTime;
    } else {
        hiSpeedEndCounter = 0.0f;
        HiSpeedTime += deltaTime;
        // From the run's time so far, so a long run earns more than in proportion.
        XP += engine::math::CeilToInt(HiSpeedTime * xpMultiplier);
    }
    if (hiSpeedEndCounter >= hiSpeedTimeout) {
        End();
    }
}

void HiSpeedModule::End() {
    if (isInHiSpeed) {
        isInHiSpeed = false;
        TotalHiSpeedTime += HiSpeedTime;
        OnHiSpeedStateChanged(false);
        TotalXP += XP;
        XP = 0;
    }
    HiSpeedTime = 0.0f;
    hiSpeedEndCounter = 0.0f;
}

void HiSpeedModule::Clear() {
    hiSpeedStartCounter = crashHiSpeedTimeout;
    if (isInHiSpeed) {
        hiSpeedEndCounter = 0.0f;
        isInHiSpeed = false;
        OnHiSpeedStateChanged(false);
    }
}

void HiSpeedModule::ToString(IComboLabel& label) {
    if (HiSpeedTime > 0.0f && HiSpeedTime != lastTime) {
        lastTime = HiSpeedTime;
        label.ToStopWatchTime(HiSpeedTime);
    }
}

void HiSpeedModule::Unsubscribe() {
    if (car) {
        CarHitEvents::Remove(*car, this, &HiSpeedModule::Clear);
    }
}

} // namespace Module::Cars
