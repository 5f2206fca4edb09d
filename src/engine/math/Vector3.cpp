/*
 * Interpolates between two vectors by turning one direction towards the other through a Quaternion
 * while blending the lengths separately.
 */
#include "engine/math/Vector3.h"

#include "engine/math/Quaternion.h"

namespace engine {

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    float lengthA = a.Magnitude();
    float lengthB = b.Magnitude();
    // Too short to have a dependable direction, and dividing by a zero length must be avoided, so
    // blend in a straight line.
    if (lengthA < 1e-5f || lengthB < 1e-5f) {
        return LerpUnclamped(a, b, t);
    }
    Vector3 fromDirection = a / lengthA;
    Vector3 toDirection = b / lengthB;
    Vector3 axis = Cross(fromDirection, toDirection);
    // For unit vectors the cross product's length is the sine of the angle, so this catches
    // directions that are almost parallel or almost opposite, where it gives no usable axis.
    if (axis.SqrMagnitude() < 1e-12f) {
        if (Dot(fromDirection, toDirection) > 0.0f) {
            return LerpUnclamped(a, b, t);
        }
        // Opposite directions: any perpendicular axis is as short a way round as another.
        axis = Cross(fromDirection, math::Abs(fromDirection.x) < 0.9f ? Right() : Up());
    }
    // From (2, 0, 0) to (0, 4, 0) at t = 0.5, the turn is 90 * 0.5 = 45 degrees and the length is
    // 3.
    float angle = Angle(fromDirection, toDirection) * t;
    float length = math::LerpUnclamped(lengthA, lengthB, t);
    return Quaternion::AngleAxis(angle, axis) * fromDirection * length;
}

} // namespace engine
