/*
 * Eases a glow toward 1 or 0 as the sampled brake flag asks. Hiding is asked for once, then not
 * again until braking has been sampled.
 */
#include "presentation/car/StopLights.h"

#include "engine/math/MathFunctions.h"

namespace Module::Cars {

namespace {

constexpr double SampleInterval = 0.1;
constexpr float HiddenBelow = 0.1f;

} // namespace

StopLights::Step StopLights::Update(bool braking, bool gated, double gameTime, float deltaTime, float shown) {
    Step step;
    bool sample = !gated;
    // Between samples the last target stays in force, while the easing below still runs on every
    // call.
    if (gated && lastBrakingChangeTime < gameTime) {
        lastBrakingChangeTime = gameTime + SampleInterval;
        sample = true;
    }
    if (sample) {
        if (braking) {
            stopValue = 1.0f;
            stopValueResetted = false;
            step.show = true;
        } else {
            stopValue = 0.0f;
        }
    }
    if (!engine::math::Approximately(lerpedStopValue, stopValue)) {
        // Over 0.02 s a glow of 1 falls to 0.8; the clamp stops long frames from overshooting.
        lerpedStopValue = shown + (stopValue - shown) * engine::math::Clamp01(10.0f * deltaTime);
        step.write = true;
        step.glow = lerpedStopValue;
    }
    if (lerpedStopValue < HiddenBelow && !stopValueResetted) {
        lerpedStopValue = 0.0f;
        stopValueResetted = true;
        step.hide = true;
    }
    return step;
}

} // namespace Module::Cars
