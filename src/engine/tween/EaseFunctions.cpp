/*
 * Turns a time within a duration into eased progress. Evaluate normalises the time to x in 0..1,
 * sends the flashes to FlashEase, and splits the other eases, Linear aside, into a family and a
 * shape by their place in the enum. Shaped then builds the Out and InOut forms by mirroring the
 * family's In curve. The orders of Ease, Family and Shape must therefore stay in step.
 */
#include "engine/tween/EaseFunctions.h"

#include "engine/math/AnimationCurve.h"
#include "engine/math/MathFunctions.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Each family has an In curve; Out and InOut are its mirror images, so they are derived rather than written out.
enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Elastic, Back, Bounce };
// In the order of each group of three in Ease, because Evaluate casts index % 3 to it.
enum class Shape { In, Out, InOut };

constexpr int FamilyCount = 10;
constexpr int FirstFamilyEase = static_cast<int>(Ease::InSine);
static_assert(static_cast<int>(Ease::InOutBounce) == FirstFamilyEase + 3 * FamilyCount - 1,
              "the families must stay in groups of In, Out, InOut");

constexpr float HalfPi = math::PI * 0.5f;
constexpr float TwoPi = math::PI * 2.0f;

// Four arcs of the parabola n * x * x that reach 1 where they meet: n equals d * d, so the first
// arc gets to 1 at x = 1 / d.
float OutBounce(float x) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (x < 1.0f / d) {
        return n * x * x;
    }
    if (x < 2.0f / d) {
        x -= 1.5f / d;
        return n * x * x + 0.75f;
    }
    if (x < 2.5f / d) {
        x -= 2.25f / d;
        return n * x * x + 0.9375f;
    }
    x -= 2.625f / d;
    return n * x * x + 0.984375f;
}

// amplitude below 1 is raised to 1; period is normalised to the duration.
float InElastic(float x, float amplitude, float period) {
    float shift = period / 4.0f;
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
    } else {
        // Picks the phase at which the sine gives 1 / amplitude at x = 1, so the curve ends at 1
        // whatever the amplitude.
        shift = period / TwoPi * std::asin(1.0f / amplitude);
    }
    float u = x - 1.0f;
    return -(amplitude * std::exp2(10.0f * u) * std::sin((u - shift) * TwoPi / period));
}

float In(Family family, float x, float overshoot, float period) {
    switch (family) {
    case Family::Sine:
        return 1.0f - std::cos(x * HalfPi);
    case Family::Quad:
        return x * x;
    case Family::Cubic:
        return x * x * x;
    case Family::Quart:
        return x * x * x * x;
    case Family::Quint:
        return x * x * x * x * x;
    case Family::Expo:
        // exp2 alone would give about 0.001 at x = 0.
        return x <= 0.0f ? 0.0f : std::exp2(10.0f * (x - 1.0f));
    case Family::Circ:
        return 1.0f - std::sqrt(std::max(0.0f, 1.0f - x * x));
    case Family::Elastic:
        return InElastic(x, overshoot, period);
    case Family::Back:
        // Below 0 while x is under overshoot / (overshoot + 1), about 0.63 for the default
        // overshoot; that dip is the pull backwards before the move.
        return x * x * ((overshoot + 1.0f) * x - overshoot);
    case Family::Bounce:
        return 1.0f - OutBounce(1.0f - x);
    }
    return x;
}

float Shaped(Family family, Shape shape, float x, float overshoot, float period) {
    switch (shape) {
    case Shape::In:
        return In(family, x, overshoot, period);
    case Shape::Out:
        // Quad at 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
        return 1.0f - In(family, 1.0f - x, overshoot, period);
    case Shape::InOut:
        break;
    }
    if (x < 0.5f) {
        return 0.5f * In(family, 2.0f * x, overshoot, period);
    }
    // The second half is the first one turned around: Quad gives 0.125 at 0.25 and 0.875 at 0.75.
    return 1.0f - 0.5f * In(family, 2.0f - 2.0f * x, overshoot, period);
}

float FlashStep(Ease ease, float x) {
    switch (ease) {
    case Ease::InFlash:
        return Shaped(Family::Quad, Shape::In, x, 0.0f, 0.0f);
    case Ease::OutFlash:
        return Shaped(Family::Quad, Shape::Out, x, 0.0f, 0.0f);
    case Ease::InOutFlash:
        return Shaped(Family::Quad, Shape::InOut, x, 0.0f, 0.0f);
    default:
        return x;
    }
}

// The flashes swing between the turning points 0, 1, 0, 1, ... and stop on the last one; weakening pulls the
// turning points in between towards that final value, more so later (weakening > 0) or earlier (< 0).
float FlashEase(Ease ease, float x, float count, float weakening) {
    int flashes = static_cast<int>(math::Clamp(count, 1.0f, 10000.0f));
    weakening = math::Clamp(weakening, -1.0f, 1.0f);
    float last = flashes % 2 == 1 ? 1.0f : 0.0f;
    auto turningPoint = [&](int index) {
        if (index == 0 || index == flashes) {
            return index == 0 ? 0.0f : last;
        }
        float progress = static_cast<float>(index) / static_cast<float>(flashes);
        // With four flashes, a weakening of 1 gives the turning points 0, 0.75, 0, 0.25, 0, and -1
        // gives 0, 0.25, 0, 0.75, 0.
        float amplitude = weakening >= 0.0f ? 1.0f - weakening * progress : 1.0f + weakening * (1.0f - progress);
        float unweakened = index % 2 == 1 ? 1.0f : 0.0f;
        return last + (unweakened - last) * amplitude;
    };
    // At x = 1 the product equals the number of flashes; the limit stays on the last swing, which
    // then ends at t = 1.
    int step = std::min(flashes - 1, static_cast<int>(x * static_cast<float>(flashes)));
    float t = FlashStep(ease, x * static_cast<float>(flashes) - static_cast<float>(step));
    return turningPoint(step) * (1.0f - t) + turningPoint(step + 1) * t;
}

bool IsFlash(Ease ease) {
    return ease >= Ease::Flash;
}

} // namespace

float EaseFunctions::Evaluate(Ease ease, float time, float duration, float overshootOrAmplitude, float period) {
    float x = duration > 0.0f ? math::Clamp01(time / duration) : 1.0f;
    if (IsFlash(ease)) {
        return FlashEase(ease, x, overshootOrAmplitude, period);
    }
    // A duration of 0 has become x = 1 and leaves here too, so the period below is never divided
    // by 0.
    if (x <= 0.0f || x >= 1.0f) {
        return x;
    }
    if (ease == Ease::Linear) {
        return x;
    }
    int index = static_cast<int>(ease) - FirstFamilyEase;
    // InOutQuad has index 5, which gives family 1 (Quad) and shape 2 (InOut).
    auto family = static_cast<Family>(index / 3);
    auto shape = static_cast<Shape>(index % 3);
    if (family == Family::Back && shape == Shape::InOut) {
        overshootOrAmplitude *= 1.525f; // keeps each half's overshoot near the single curve's
    }
    if (family == Family::Elastic) {
        period = period > 0.0f ? period / duration : (shape == Shape::InOut ? 0.45f : 0.3f);
    }
    return Shaped(family, shape, x, overshootOrAmplitude, period);
}

float EaseFunctions::Evaluate(const AnimationCurve& curve, float time, float duration) {
    return curve.Evaluate(duration > 0.0f ? math::Clamp01(time / duration) : 1.0f);
}

} // namespace engine
