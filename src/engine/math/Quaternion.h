#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A rotation. Angles in the API are in degrees; Euler angles apply Z, then X, then Y (q = qY * qX * qZ).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f; // a default quaternion is the identity, not a degenerate zero

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // The Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    // EulerAngles().z alone, to the bit, without working out the other two.
    float EulerAngleZ() const;

    // An axis of zero length gives the identity.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // degrees in [0, 360]; the identity gives 0 about the X axis.
    void ToAngleAxis(float& degrees, Vector3& axis) const;
    // Looks along forward with up as near to upwards as it can; a zero forward gives the identity.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
    // The shortest rotation turning the direction of from onto the direction of to.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    // Inline: points are taken into local spaces many times a step.
    static constexpr Quaternion Inverse(const Quaternion& q) {
        const float sqrLength = Dot(q, q);
        if (sqrLength < 1e-12f) {
            return Identity();
        }
        return {-q.x / sqrLength, -q.y / sqrLength, -q.z / sqrLength, q.w / sqrLength};
    }
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // The angle in degrees between two rotations, 0..180.
    static float Angle(const Quaternion& a, const Quaternion& b);

    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta (a negative delta turns away).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // Unit length; a zero quaternion gives the identity.
    static Quaternion Normalize(const Quaternion& q);
    Quaternion Normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
};

// Applies b first, then a.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by the (unit) quaternion q.
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    Vector3 axis{q.x, q.y, q.z};
    Vector3 t = 2.0f * Vector3::Cross(axis, v);
    return v + q.w * t + Vector3::Cross(axis, t);
}

// Equal as rotations up to float rounding (as the engine compares rotations); q and -q differ.
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    return Quaternion::Dot(a, b) > 0.999999f;
}

} // namespace engine
