#include "cars/controller/CrashSlowMotion.h"

#include "engine/time/Time.h"

namespace Module::Cars {

namespace {

// The physics step follows the time scale, so the slowed game still takes one step per frame.
void SetTimeScale(float scale) {
    engine::Time::SetTimeScale(scale);
    engine::Time::SetFixedDeltaTime(CrashSlowMotion::NormalStep * scale);
}

} // namespace

void CrashSlowMotion::Begin() {
    running = true;
    SetTimeScale(TimeScale);
}

void CrashSlowMotion::End() {
    if (!running) {
        return;
    }
    running = false;
    SetTimeScale(1.0f);
}

} // namespace Module::Cars
