#include "cars/wheels/Wheels.h"

#include "cars/controller/CarController.h"
#include "cars/modules/Inputs.h"
#include "cars/wheels/Wheel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"

namespace Module::Cars {

void Wheels::OnCreate() {
    PlayerLoopMono::OnCreate();
    Cache();
}

bool Wheels::IsKinematic() const {
    const CarController* owner = car.Get();
    return owner && owner->Rigid && owner->Rigid->IsKinematic();
}

void Wheels::Cache() {
    if (!car) {
        car = GetGameObject().GetComponentInParent<CarController>(true);
    }
    if (wheelColliders.size() <= 3) {
        wheelColliders.clear();
        for (Wheel* wheel : GetGameObject().GetComponentsInChildren<Wheel>(true)) {
            wheelColliders.emplace_back(wheel);
        }
    }
    if (wheelColliders.empty()) {
        engine::Log::Info("null {}", GetTransform().Root().GetGameObject().Name());
        return;
    }
    engine::Ref<Wheel>* slots[] = {&fl, &fr, &rl, &rr};
    for (std::size_t i = 0; i < std::size(slots); ++i) {
        if (!*slots[i] && i < wheelColliders.size()) {
            *slots[i] = wheelColliders[i];
        }
    }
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

void Wheels::SetGarageSuspension(float val) {
    if (wheelColliders.empty()) {
        return;
    }
    Cache();
    ForEachWheel([val](Wheel& wheel) { wheel.minSuspension = val; });
}

float Wheels::GetSkidIntensity(float value) const {
    const CarController* owner = car.Get();
    if (value == 0.0f || SkidTotal == 0.0f || (owner && (owner->IsRecovering() || owner->inputs->isReversing))) {
        return 0.0f;
    }
    return engine::Mathf::Clamp01(SkidTotal / value);
}

} // namespace Module::Cars
