/*
 * Measures the wall time between the last two Presented calls, falling back to the unscaled frame
 * time until there have been two.
 */
#include "engine/time/DrawnFrame.h"

#include "engine/core/StaticState.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

namespace {

struct Presents {
    // Negative until a window has presented two frames.
    double last = -1.0;
    float length = -1.0f;
};

Presents presents;

[[maybe_unused]] const bool reset = StaticState::AddReset([] { presents = Presents{}; });

} // namespace

float DrawnFrame::Seconds() {
    return presents.length >= 0.0f ? presents.length : Time::UnscaledDeltaTime();
}

void DrawnFrame::Presented(double wallSeconds) {
    // The first call only stores its time: calls at 10.0 and 10.5 then give a length of 0.5.
    if (presents.last >= 0.0) {
        presents.length = static_cast<float>(std::max(wallSeconds - presents.last, 0.0));
    }
    presents.last = wallSeconds;
}

} // namespace engine
