#pragma once

#include "engine/math/MathFunctions.h"

#include <cmath>

namespace engine {

namespace detail {

inline float DotOf(float a, float b) {
    return a * b;
}
template <typename V> float DotOf(const V& a, const V& b) {
    return V::Dot(a, b);
}

template <typename V> V ClampMagnitude(const V& v, float maxLength) {
    float sqrMagnitude = DotOf(v, v);
    if (sqrMagnitude <= maxLength * maxLength) {
        return v;
    }
    return v / std::sqrt(sqrMagnitude) * maxLength;
}

// A critically damped spring, shared by floats and vectors: the speed limit applies to the whole vector and the
// overshoot check looks along the direction of travel. A zero or negative deltaTime leaves everything unchanged.
template <typename V>
V SmoothDamp(const V& current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    smoothTime = math::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    V originalTarget = target;
    V change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    V temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    V output = target + (change + temp) * decay;
    if (DotOf(originalTarget - current, output - originalTarget) > 0.0f) {
        velocity = V{};
        return originalTarget;
    }
    return output;
}

} // namespace detail

// The vector operations that read the same in every dimension, written once. A vector type derives from
// VectorOps<itself> and provides a static Dot and its component-wise arithmetic.
template <typename V> struct VectorOps {
    float Magnitude() const { return std::sqrt(V::Dot(Self(), Self())); }
    constexpr float SqrMagnitude() const { return V::Dot(Self(), Self()); }
    // A unit vector in the same direction, or zero when this one is too short to have a direction.
    V Normalized() const {
        float magnitude = Magnitude();
        return magnitude > 1e-5f ? Self() / magnitude : V{};
    }
    void Normalize() { Mutable() = Normalized(); }

    constexpr V& operator+=(const V& o) { return Mutable() = Self() + o; }
    constexpr V& operator-=(const V& o) { return Mutable() = Self() - o; }
    constexpr V& operator*=(float s) { return Mutable() = Self() * s; }
    constexpr V& operator/=(float s) { return Mutable() = Self() / s; }

    static float Distance(const V& a, const V& b) { return (a - b).Magnitude(); }
    static constexpr V Lerp(const V& a, const V& b, float t) { return LerpUnclamped(a, b, math::Clamp01(t)); }
    static constexpr V LerpUnclamped(const V& a, const V& b, float t) { return a + (b - a) * t; }

    static V MoveTowards(const V& current, const V& target, float maxDistanceDelta) {
        V toTarget = target - current;
        float sqrDistance = V::Dot(toTarget, toTarget);
        if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
    }

    static V ClampMagnitude(const V& v, float maxLength) { return detail::ClampMagnitude(v, maxLength); }

    static constexpr V Project(const V& v, const V& onNormal) {
        float sqrMagnitude = V::Dot(onNormal, onNormal);
        if (sqrMagnitude < math::Epsilon) {
            return V{};
        }
        return onNormal * (V::Dot(v, onNormal) / sqrMagnitude);
    }

    static constexpr V Reflect(const V& direction, const V& normal) {
        return direction - normal * (2.0f * V::Dot(normal, direction));
    }

    // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
    static float Angle(const V& from, const V& to) {
        float denominator = std::sqrt(V::Dot(from, from) * V::Dot(to, to));
        if (denominator < 1e-15f) {
            return 0.0f;
        }
        return std::acos(math::Clamp(V::Dot(from, to) / denominator, -1.0f, 1.0f)) * math::Rad2Deg;
    }

    static V SmoothDamp(const V& current, const V& target, V& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
        return detail::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
    }

private:
    constexpr const V& Self() const { return static_cast<const V&>(*this); }
    constexpr V& Mutable() { return static_cast<V&>(*this); }
};

} // namespace engine
