/*
 * Scores a car's slides step by step. OnFixedUpdate reads the handbrake factor and speed, then
 * either adds points, time and experience to the current drift or runs the end countdown. In the
 * standard module that countdown and the car's hit events both lead to EndDrift, which books the
 * current sums into the totals, grades them and raises OnEnd. CurrentState and IsDriftEnded tie
 * these paths together, so a drift is booked once.
 */
#include "cars/modules/DriftModule.h"

#include "cars/catalogue/Car.h"
#include "cars/controller/CarController.h"
#include "cars/modules/CarHitEvents.h"
#include "cars/modules/SkidCalculus.h"
#include "data/settings/DefaultSettings.h"
#include "engine/math/MathFunctions.h"
#include "foundation/input/InputManager.h"

namespace Module::Cars {

namespace {

namespace math = engine::math;

// The points per step at a full handbrake factor, of the standard and the simple module.
constexpr float StandardPoints = 6.0f;
constexpr float SimplePoints = 3.85f;
// Tilt steering is harder: it earns more.
constexpr float TiltXpFactor = 1.05f;
constexpr float TiltPointsFactor = 1.1f;
// Below this speed factor a slide does not count.
constexpr float SlideSpeedFactor = 0.05f;

} // namespace

DriftModule::~DriftModule() {
    Unsubscribe();
}

void DriftModule::Initialize(CarController* owner, bool standart) {
    // Runs while car still names the previous owner, so a second Initialize leaves no handler
    // behind there.
    Unsubscribe();
    car = owner;
    isStandartModule = standart;
    const bool tilt = car && car->Tuning().tilt;
    xpMultiplier = DefaultSettings::Instance().driftXP * (tilt ? TiltXpFactor : 1.0f);
    xpMultiplier = ScaleByTrackXp(xpMultiplier);
    XP = 0;
    TotalXP = 0;
    if (car && isStandartModule) {
        CarHitEvents::Add(*car, this, &DriftModule::EndDrift);
    }
    const Car* data = car ? car->Data : nullptr;
    const float carMultiplier = data ? data->GetDriftMultiplier(data->GetUpgradeLevel()) : 1.0f;
    // A standard module with a car multiplier of 1 earns 6 * 0.5 = 3 points per step at a
    // handbrake factor of 0.5.
    pointMultiplier =
        (isStandartModule ? StandardPoints : SimplePoints) * carMultiplier * (tilt ? TiltPointsFactor : 1.0f);
}

void DriftModule::OnFixedUpdate(float deltaTime) {
    if (!car) {
        return;
    }
    const float handbrake = car->skidCalculus->HandbrakeFactor;
    const bool sliding = handbrake > SKID_LIMIT && car->SpeedFactor > SlideSpeedFactor;
    if (sliding) {
        // Cleared only when a drift closes, so short slides add up: three of 0.04 s together pass
        // the 0.1 s start time.
        driftingTimer += deltaTime;
    }
    if (isStandartModule) {
        if (sliding && driftingTimer <= DRIFT_START_TIME) {
            CanEarnPoints = false;
            if (!IsDriftEnded) {
                CountDownToEnd(deltaTime);
            }
            return;
        }
        CanEarnPoints = sliding && !car->HasCollision();
    } else {
        CanEarnPoints = true;
    }
    if (IsDriftEnded && CanEarnPoints) {
        OnStart();
    }
    if (!CanEarnPoints) {
        if (!IsDriftEnded) {
            CountDownToEnd(deltaTime);
        }
        return;
    }
    CurrentState = State::Active;
    // A pause shorter than the timeout therefore continues the same drift with its points.
    DriftEndTimer = 0.0f;
    if (sliding) {
        // Halves go to the even neighbour.
        Points += math::RoundToInt(pointMultiplier * handbrake);
        DriftSec += deltaTime;
        // From the running points, so a long drift earns more than in proportion.
        XP += math::CeilToInt(xpMultiplier * Points);
    }
    IsDriftEnded = false;
}

void DriftModule::CountDownToEnd(float deltaTime) {
    CurrentState = State::Ending;
    DriftEndTimer += deltaTime;
    if (DriftEndTimer > DRIFT_END_TIMEOUT) {
        DriftEndTimer = 0.0f;
        if (isStandartModule) {
            EndDrift();
        }
    }
}

void DriftModule::EndDrift() {
    // The initial state is End, so a hit before the first drift books nothing and raises no event.
    if (CurrentState == State::End || CurrentState == State::EndWithLevel) {
        return;
    }
    driftingTimer = 0.0f;
    DriftLevel level = DriftLevel::None;
    if (Points != 0) {
        DriftTotalSec += DriftSec;
        TotalPoints += Points;
        TotalXP += XP;
        // Highest limit first; the comparisons are strict, so exactly 2000 points grade as
        // PERFECT.
        if (Points > OUTSTANDING) {
            level = DriftLevel::OUTSTANDING;
        } else if (Points > EXCELLENT) {
            level = DriftLevel::EXCELLENT;
        } else if (Points > PERFECT) {
            level = DriftLevel::PERFECT;
        }
    }
    CurrentState = level == DriftLevel::None ? State::End : State::EndWithLevel;
    IsDriftEnded = true;
    // The state is settled before the handlers run, so a nested EndDrift returns at once; the sums
    // are cleared afterwards, so handlers can still read Points and XP.
    OnEnd(level);
    XP = 0;
    DriftSec = 0.0f;
    Points = 0;
}

void DriftModule::ToString(IComboLabel& label) {
    if (Points > 0 && Points != lastPoints) {
        lastPoints = Points;
        label.SetText(Points);
    }
}

void DriftModule::ToTotalString(IComboLabel& label) {
    const int total = Points + TotalPoints;
    if (total != lastTotal) {
        lastTotal = total;
        label.SetText(total);
    }
}

void DriftModule::Unsubscribe() {
    if (car) {
        CarHitEvents::Remove(*car, this, &DriftModule::EndDrift);
    }
}

} // namespace Module::Cars
