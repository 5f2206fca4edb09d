#pragma once

#include "engine/tween/Ease.h"

namespace engine {

class AnimationCurve;

// The ease curves: the eased progress (nominally 0..1) at a time within a duration.
struct EaseFunctions {
    static constexpr float DefaultOvershoot = 1.70158f;

    // time is clamped to 0..duration; a zero duration counts as finished.
    // overshootOrAmplitude: Back's overshoot, Elastic's amplitude, the Flash eases' number of flashes (truncated,
    // at least 1). period: Elastic's period in seconds (0 picks 0.3 of the duration, 0.45 for InOut); for the Flash
    // eases the weakening of the flashes in -1..1 (0 even, 1 fading out towards the end, -1 growing from a faint
    // start). A Flash ease ends at 1 after an odd number of flashes and back at 0 after an even one.
    static float Evaluate(Ease ease, float time, float duration, float overshootOrAmplitude = DefaultOvershoot,
                          float period = 0.0f);
    // The curve's value at the normalised time (0..1).
    static float Evaluate(const AnimationCurve& curve, float time, float duration);
};

} // namespace engine
