#include "engine/math/Quaternion.h"

#include "engine/math/MathFunctions.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Angles in degrees wrapped into [0, 360).
float WrapDegrees(float degrees) {
    float wrapped = math::Repeat(degrees, 360.0f);
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// The rotation whose matrix has the given orthonormal columns.
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
    float trace = right.x + up.y + forward.z;
    if (trace > 0.0f) {
        float s = 0.5f / std::sqrt(trace + 1.0f);
        return {(up.z - forward.y) * s, (forward.x - right.z) * s, (right.y - up.x) * s, 0.25f / s};
    }
    if (right.x > up.y && right.x > forward.z) {
        float s = 2.0f * std::sqrt(1.0f + right.x - up.y - forward.z);
        return {0.25f * s, (up.x + right.y) / s, (forward.x + right.z) / s, (up.z - forward.y) / s};
    }
    if (up.y > forward.z) {
        float s = 2.0f * std::sqrt(1.0f + up.y - right.x - forward.z);
        return {(up.x + right.y) / s, 0.25f * s, (forward.y + up.z) / s, (forward.x - right.z) / s};
    }
    float s = 2.0f * std::sqrt(1.0f + forward.z - right.x - up.y);
    return {(forward.x + right.z) / s, (forward.y + up.z) / s, 0.25f * s, (right.y - up.x) / s};
}

struct EulerRadians {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// The angles of the rotation matrix R = Ry * Rx * Rz, read off in double for precision near straight up or down; X
// only when asked for, since Y and Z do not need it.
EulerRadians ReadEuler(const Quaternion& q, bool withX) {
    double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double m01 = 2.0 * (qx * qy - qw * qz);
    double m02 = 2.0 * (qx * qz + qw * qy);
    double m20 = 2.0 * (qx * qz - qw * qy);
    double m21 = 2.0 * (qy * qz + qw * qx);
    double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    EulerRadians angles;
    double cosX = std::hypot(m02, m22);
    if (withX) {
        double m12 = 2.0 * (qy * qz - qw * qx);
        angles.x = std::atan2(-m12, cosX);
    }
    // Looking straight up or down, Y and Z turn about the same axis: then Y takes it all.
    angles.y = cosX > 1e-5 ? std::atan2(m02, m22) : std::atan2(-m20, m00);
    // Z from Ry^-1 * R = Rx * Rz, whose first row (cos z, -sin z, 0) does not fade as X nears 90 degrees.
    double cosY = std::cos(angles.y);
    double sinY = std::sin(angles.y);
    angles.z = std::atan2(sinY * m21 - cosY * m01, cosY * m00 - sinY * m20);
    return angles;
}

float EulerDegrees(double radians) {
    return WrapDegrees(static_cast<float>(radians) * math::Rad2Deg);
}

// The normalised weighted sum of two quaternions, the common end of the interpolations.
Quaternion Blend(const Quaternion& a, float weightA, const Quaternion& b, float weightB) {
    return Quaternion::Normalize({a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB,
                                  a.z * weightA + b.z * weightB, a.w * weightA + b.w * weightB});
}

// AngleAxis about a unit axis, with no checks of its length. Inlined into Euler, whose basis axes are constants,
// the multiplications by one fold away and those by zero stay (they give a zero of the sine's sign); the sine and
// cosine are the same calls.
[[gnu::always_inline]] inline Quaternion TurnAboutUnit(float degrees, const Vector3& unit) {
    const float half = degrees * math::Deg2Rad * 0.5f;
    // A zero angle's sine is that zero, sign and all, and its cosine one: no library call is needed.
    if (half == 0.0f) {
        return {unit.x * half, unit.y * half, unit.z * half, 1.0f};
    }
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

} // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    // A turn about Y alone (X and Z positive zeros, as a steered wheel's): the two turns of zero are the identity of
    // positive zeros, and the products with it leave Y's nonzero sine and cosine and make the zeros positive.
    if (std::bit_cast<std::uint32_t>(x) == 0 && std::bit_cast<std::uint32_t>(z) == 0) {
        const Quaternion turn = TurnAboutUnit(y, Vector3::Up());
        if (turn.y != 0.0f && turn.w != 0.0f && std::isfinite(turn.y) && std::isfinite(turn.w)) {
            return {0.0f, turn.y, 0.0f, turn.w};
        }
    }
    return TurnAboutUnit(y, Vector3::Up()) * TurnAboutUnit(x, Vector3::Right()) * TurnAboutUnit(z, Vector3::Forward());
}

Vector3 Quaternion::EulerAngles() const {
    const EulerRadians angles = ReadEuler(*this, true);
    return {EulerDegrees(angles.x), EulerDegrees(angles.y), EulerDegrees(angles.z)};
}

float Quaternion::EulerAngleZ() const {
    // A turn about Y alone, near unit length, has zeros where the roll is read from (m01, m21) and a cosine near one
    // below them: the roll is atan2(+-0, positive), a zero of either sign, which wraps to +0. Steered wheels turn so.
    if (x == 0.0f && z == 0.0f) {
        const double lengthSquared = static_cast<double>(y) * y + static_cast<double>(w) * w;
        if (std::abs(lengthSquared - 1.0) < 0.1) {
            return 0.0f;
        }
    }
    return EulerDegrees(ReadEuler(*this, false).z);
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    // An axis of length exactly one normalises to itself (divided by a magnitude of 1), as the basis axes do.
    const Vector3 unit = axis.SqrMagnitude() == 1.0f ? axis : axis.Normalized();
    if (unit == Vector3::Zero()) {
        return Identity();
    }
    return TurnAboutUnit(degrees, unit);
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion q = Normalized();
    degrees = 2.0f * std::acos(math::Clamp(q.w, -1.0f, 1.0f)) * math::Rad2Deg;
    float s = std::sqrt(math::Max(0.0f, 1.0f - q.w * q.w));
    axis = s < 1e-6f ? Vector3::Right() : Vector3(q.x, q.y, q.z) / s;
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.Normalized();
    if (f == Vector3::Zero()) {
        return Identity();
    }
    Vector3 right = Vector3::Cross(up, f).Normalized();
    if (right == Vector3::Zero()) {
        // Up is along forward, so it says nothing about the roll: take the shortest turn instead.
        return FromToRotation(Vector3::Forward(), f);
    }
    return Normalize(FromBasis(right, Vector3::Cross(f, right), f));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.Normalized();
    Vector3 b = to.Normalized();
    float cosine = Vector3::Dot(a, b);
    if (cosine < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) {
            axis = Vector3::Cross(Vector3::Up(), a);
        }
        return AngleAxis(180.0f, axis);
    }
    Vector3 axis = Vector3::Cross(a, b);
    return Normalize({axis.x, axis.y, axis.z, 1.0f + cosine});
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float cosine = math::Min(math::Abs(Dot(a, b)), 1.0f);
    return cosine > 0.999999f ? 0.0f : 2.0f * std::acos(cosine) * math::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, math::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float cosine = Dot(a, b);
    // q and -q are the same rotation: go the short way round.
    float sign = cosine < 0.0f ? -1.0f : 1.0f;
    cosine *= sign;
    float weightA = 1.0f - t;
    float weightB = t;
    if (cosine < 0.9995f) {
        float theta = std::acos(cosine);
        float sinTheta = std::sin(theta);
        weightA = std::sin(weightA * theta) / sinTheta;
        weightB = std::sin(weightB * theta) / sinTheta;
    }
    weightB *= sign;
    return Blend(a, weightA, b, weightB);
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float weightB = Dot(a, b) < 0.0f ? -t : t;
    float weightA = 1.0f - t;
    return Blend(a, weightA, b, weightB);
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    return SlerpUnclamped(from, to, math::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float length = std::sqrt(Dot(q, q));
    if (length < 1e-12f) {
        return Identity();
    }
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

} // namespace engine
