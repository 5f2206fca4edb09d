#include "cars/modules/Assists.h"

#include "engine/time/Time.h"

namespace Module::Cars {

void Assists::SetEnabled(bool enable) {
    Clear();
    SubModule::SetEnabled(enable);
}

void Assists::Clear() {
    cautious = 0.0f;
    BrakeInput = 0.0f;
    SteeringInput = 0.0f;
    AccelInput = 0.0f;
    sideOffset = 0.0f;
}

void Assists::Pause(bool pause, float dur) {
    paused = pause;
    pauseTime = pause ? static_cast<float>(engine::Time::GameTime()) + dur : 0.0f;
}

} // namespace Module::Cars
