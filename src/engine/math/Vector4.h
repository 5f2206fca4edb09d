/*
 * Provides a four-float value whose components are all treated alike, w included. VectorOps builds
 * its length, interpolation and projection helpers on the Dot and operators given here. Implicit
 * conversions link it to the smaller vectors: widening fills the missing components with zero
 * unless a w is given, and narrowing discards the extra ones.
 */
#pragma once

#include "engine/math/Vector3.h"
#include "engine/math/VectorOps.h"

#include <cassert>

namespace engine {

struct Vector4 : VectorOps<Vector4> {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z = 0.0f, float w = 0.0f) : x(x), y(y), z(z), w(w) {}
    // w defaults to 0, so code that needs a homogeneous point with w = 1 has to pass it.
    constexpr Vector4(const Vector3& v, float w = 0.0f) : x(v.x), y(v.y), z(v.z), w(w) {}
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y) {}
    // Only drops w; x, y and z are not divided by it, so this is no perspective divide.
    constexpr operator Vector3() const { return {x, y, z}; }
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // Precondition: i is 0 to 3, checked only where assert is enabled.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    // Because w counts here, it also counts in the inherited Magnitude, Normalized and Angle: (1,
    // 2, 2, 4) has length sqrt(1 + 4 + 4 + 16) = 5, not the 3 of its first three components.
    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        return {math::Min(a.x, b.x), math::Min(a.y, b.y), math::Min(a.z, b.z), math::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {math::Max(a.x, b.x), math::Max(a.y, b.y), math::Max(a.z, b.z), math::Max(a.w, b.w)};
    }

    friend constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator-(const Vector4& v) { return {-v.x, -v.y, -v.z, -v.w}; }
    friend constexpr Vector4 operator*(const Vector4& v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
    friend constexpr Vector4 operator*(float s, const Vector4& v) { return v * s; }
    friend constexpr Vector4 operator/(const Vector4& v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }
    friend constexpr bool operator==(const Vector4& a, const Vector4& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
};

} // namespace engine
