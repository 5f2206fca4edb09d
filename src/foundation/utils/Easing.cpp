/*
 * Each curve turns the progress value into a factor, then scales the distance from start to end by
 * it and adds start. The In curves begin slowly and the Out curves end slowly. All methods are
 * pure functions without shared state, so they can be called in any order.
 */
#include "foundation/utils/Easing.h"

#include "engine/math/MathFunctions.h"

#include <cmath>

namespace OstrelLib::Utils {

namespace {
constexpr float HalfPi = 1.5707964f;
constexpr float Pi = 3.1415927f;
} // namespace

float Easing::Linear(float start, float end, float value) {
    // A weighted sum, which gives exactly start at 0 and exactly end at 1 for finite inputs.
    return end * value + (1.0f - value) * start;
}

float Easing::InQuad(float start, float end, float value) {
    return (end - start) * value * value + start;
}

float Easing::OutQuad(float start, float end, float value) {
    // From 0 to 100 at 0.5: 0 - 100 * 0.5 * -1.5 = 75.
    return start - (end - start) * value * (value - 2.0f);
}

float Easing::OutCubic(float start, float end, float value) {
    // Shifting by one puts the flat part of the cubic at the end: at 0.5, t is -0.5 and the factor
    // 0.875.
    const float t = value - 1.0f;
    return (end - start) * (t * t * t + 1.0f) + start;
}

float Easing::InQuart(float start, float end, float value) {
    return (end - start) * value * value * value * value + start;
}

float Easing::InQuint(float start, float end, float value) {
    return (end - start) * value * value * value * value * value + start;
}

float Easing::OutQuint(float start, float end, float value) {
    const float t = value - 1.0f;
    return (end - start) * (t * t * t * t * t + 1.0f) + start;
}

float Easing::InSine(float start, float end, float value) {
    const float d = end - start;
    return d - d * std::cos(value * HalfPi) + start;
}

float Easing::OutSine(float start, float end, float value) {
    return (end - start) * std::sin(value * HalfPi) + start;
}

float Easing::InCirc(float start, float end, float value) {
    // Needs a value in -1..1; beyond that the root's argument is negative and the result is NaN.
    return start - (end - start) * (std::sqrt(1.0f - value * value) - 1.0f);
}

float Easing::OutExpo(float start, float end, float value) {
    // At 1 the factor is 1 - 2^-10, about 0.999, so the curve stops just short of end.
    return (end - start) * (1.0f - std::pow(2.0f, -10.0f * value)) + start;
}

float Easing::Coserp(float start, float end, float value) {
    // The clamp acts on the factor, not on the value: 2 gives a factor of 2, cut to 1.
    return (end - start) * engine::math::Clamp01(1.0f - std::cos(value * Pi * 0.5f)) + start;
}

float Easing::CurveFactor(float factor) {
    return 1.0f - (1.0f - factor) * (1.0f - factor);
}

} // namespace OstrelLib::Utils
