#pragma once

#include "engine/math/MathFunctions.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

// The points p with Dot(normal, p) + distance == 0; normal is unit length.
struct Plane {
    Vector3 normal = Vector3::Up();
    float distance = 0.0f;

    Plane() = default;
    Plane(const Vector3& normal, float distance) : normal(normal.Normalized()), distance(distance) {}
    Plane(const Vector3& normal, const Vector3& point)
        : normal(normal.Normalized()), distance(-Vector3::Dot(this->normal, point)) {}
    // Through three points, facing the side from which they run clockwise.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c) : Plane(Vector3::Cross(b - a, c - a), a) {}

    // Signed: positive on the side the normal points to.
    constexpr float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal, point) + distance; }
    constexpr bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    constexpr Vector3 ClosestPointOnPlane(const Vector3& point) const {
        return point - normal * GetDistanceToPoint(point);
    }

    // The distance along the ray to the plane in enter. False when the ray runs parallel (enter 0) or the plane
    // lies behind the origin (enter negative).
    bool Raycast(const Ray& ray, float& enter) const {
        float along = Vector3::Dot(ray.direction, normal);
        float toPlane = -GetDistanceToPoint(ray.origin);
        if (math::Approximately(along, 0.0f)) {
            enter = 0.0f;
            return false;
        }
        enter = toPlane / along;
        return enter > 0.0f;
    }
};

} // namespace engine
