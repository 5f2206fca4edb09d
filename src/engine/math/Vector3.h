/*
 * Defines the three-float value used for positions and directions, with the operations that need a
 * third dimension. Its Dot and component-wise operators feed the inherited VectorOps helpers, and
 * ProjectOnPlane and SignedAngle build on those helpers in turn. Slerp limits t and hands over to
 * SlerpUnclamped, which turns the direction through a Quaternion. Conversions to and from Vector2
 * are implicit, so either type can be passed where the other is expected.
 */
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/VectorOps.h"

#include <cassert>

namespace engine {

// Left-handed: X right, Y up, Z forward.
struct Vector3 : VectorOps<Vector3> {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z = 0.0f) : x(x), y(y), z(z) {}
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y) {}
    // Drops z silently, so going to Vector2 and back gives a vector with z = 0.
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

    // Precondition: i is 0, 1 or 2, checked only where assert is enabled.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    // No component is infinite or NaN.
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and swapping them flips the result. Cross(Right(), Up()) is
    // (0, 0, 1), which is Forward(). Parallel inputs give zero.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Turns a towards b along the arc between their directions, interpolating the length on the way.
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    // A t outside [0, 1] carries the turn and the length on past a or b.
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // The angle in degrees, signed the way Quaternion::AngleAxis(angle, axis) turns from towards to.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {math::Min(a.x, b.x), math::Min(a.y, b.y), math::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {math::Max(a.x, b.x), math::Max(a.y, b.y), math::Max(a.z, b.z)};
    }

    friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(const Vector3& v) { return {-v.x, -v.y, -v.z}; }
    friend constexpr Vector3 operator*(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
    friend constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }
    friend constexpr Vector3 operator/(const Vector3& v, float s) { return {v.x / s, v.y / s, v.z / s}; }
    // Exact comparison with no tolerance, so values that differ only by rounding are unequal, and
    // a vector holding a NaN does not equal itself.
    friend constexpr bool operator==(const Vector3& a, const Vector3& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
};

inline Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, math::Clamp01(t));
}
// Subtracts the part of v that lies along the normal. The normal need not be unit length, because
// Project divides by its squared length: v = (1, 2, 3) with normal (0, 2, 0) gives (1, 0, 3). A
// normal too short for Project leaves v unchanged.
inline Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}
// The axis decides only the sign; the size is the full angle between from and to, not the angle
// seen along the axis. From Forward() to Right() the cross product is (0, 1, 0), so about Up() the
// result is +90 and about Down() it is -90.
inline float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * math::Sign(Dot(axis, Cross(from, to)));
}

} // namespace engine
