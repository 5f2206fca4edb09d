/*
 * Gives engine code a two-float value for points, directions and sizes, with most of its
 * arithmetic usable at compile time. The struct passes itself to VectorOps, whose length,
 * interpolation and angle helpers are built from the Dot and the operators defined here.
 * SignedAngle, defined after the struct, adds a sign to the inherited unsigned Angle.
 */
#pragma once

#include "engine/math/VectorOps.h"

#include <cassert>

namespace engine {

struct Vector2 : VectorOps<Vector2> {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    // Precondition: i is 0 or 1. The assert checks this only in builds without NDEBUG.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    // The vector turned 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // Positive when to lies counter-clockwise of from.
    static float SignedAngle(const Vector2& from, const Vector2& to);
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2). Rect
    // relies on this to order its corners when a width or height is negative.
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {math::Min(a.x, b.x), math::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {math::Max(a.x, b.x), math::Max(a.y, b.y)};
    }

    friend constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(const Vector2& v) { return {-v.x, -v.y}; }
    friend constexpr Vector2 operator*(const Vector2& v, float s) { return {v.x * s, v.y * s}; }
    friend constexpr Vector2 operator*(float s, const Vector2& v) { return v * s; }
    friend constexpr Vector2 operator/(const Vector2& v, float s) { return {v.x / s, v.y / s}; }
    friend constexpr bool operator==(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }
};

// The 2D cross product supplies the sign and Angle the size: from (1, 0) to (0, 1) it is 1 * 1 - 0
// * 0 = 1, giving +90; swapping the arguments gives -90.
inline float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    return Angle(from, to) * math::Sign(from.x * to.y - from.y * to.x);
}

} // namespace engine
