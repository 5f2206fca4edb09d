// The car's side of its turbo: whether it runs, firing it, and relaying its state to the visuals and sound.

#include "cars/controller/CarController.h"
#include "cars/modules/TurboModule.h"
#include "cars/presentation/CarSoundSeam.h"
#include "cars/presentation/CarVisualsSeam.h"
#include "engine/tween/Tweens.h"

namespace Module::Cars {

namespace {

// The inputs' steering scale while a turbo started on an inactive car.
constexpr float InactiveTurboSteering = 0.82f;
// The handbrake and the full throttle stay held this long after a boost.
constexpr float TurboTailSeconds = 0.35f;

} // namespace

bool CarController::TurboModuleExists() const {
    return turboModuleEnabled && turbo && turbo->Active();
}

bool CarController::IsTurboRunning() const {
    return TurboModuleExists() && turbo->IsPerforming();
}

float CarController::GetTurboFactor() const {
    return TurboModuleExists() ? turbo->Efficiency : 0.0f;
}

bool CarController::TurboModuleReady() const {
    return !turboModuleEnabled || (turbo && turbo->Active());
}

bool CarController::DriftModuleReady() const {
    return !driftModuleEnabled || drift;
}

bool CarController::HiSpeedModuleReady() const {
    return !hiSpeedModuleEnabled || hiSpeed;
}

void CarController::PerformTurbo() {
    if (Active() && turbo && turbo->Active()) {
        turbo->Perform();
    }
}

void CarController::OnTurboStateChanged(bool state) {
    if (state && !Active()) {
        visuals->ChangeTurboState(false);
        turboSteering = InactiveTurboSteering;
        if (IsPlayer()) {
            sound->OnTurboEnd();
        }
        return;
    }
    visuals->ChangeTurboState(state);
    if (state) {
        IsTurboTimeout = false;
        if (IsPlayer()) {
            sound->OnTurboPressed(turbo ? turbo->Level : 0);
            turboSteering = 1.0f;
        }
        return;
    }
    if (IsPlayer()) {
        sound->OnTurboEnd();
    }
    engine::Tweens::DelayedCall(
        TurboTailSeconds,
        [this] {
            turboSteering = 1.0f;
            IsTurboTimeout = true;
        },
        true)
        .SetTarget(*this);
}

} // namespace Module::Cars
