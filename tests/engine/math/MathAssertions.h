/*
 * Shared helpers that let the math tests compare vectors and rotations within a tolerance and
 * print readable values on failure. Near measures the distance between two values, and
 * SameRotation builds on it by turning the three axes with both quaternions. The PrintTo overloads
 * feed the failure messages of both.
 */
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

namespace engine {

// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads must stay in the
// namespace of the types they print.
inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vector4& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

} // namespace engine

// Use as EXPECT_TRUE(Near(actual, expected)) so a failure prints both values.
template <typename V> testing::AssertionResult Near(const V& actual, const V& expected, float tolerance = 1e-4f) {
    V difference = actual - expected;
    // The tolerance bounds the length of the difference, not each component; comparing squares
    // saves a root. A NaN makes the comparison false and so fails.
    if (V::Dot(difference, difference) <= tolerance * tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << testing::PrintToString(actual) << " is not within " << tolerance << " of "
                                       << testing::PrintToString(expected);
}

// The same rotation (q and -q included): both turn each axis to within tolerance of the same place.
inline testing::AssertionResult SameRotation(const engine::Quaternion& actual, const engine::Quaternion& expected,
                                             float tolerance = 1e-4f) {
    // Comparing the turned axes rather than the components is what makes q and -q equal.
    for (const engine::Vector3& axis : {engine::Vector3::Right(), engine::Vector3::Up(), engine::Vector3::Forward()}) {
        if (!Near(actual * axis, expected * axis, tolerance)) {
            return testing::AssertionFailure()
                   << testing::PrintToString(actual) << " and " << testing::PrintToString(expected) << " turn "
                   << testing::PrintToString(axis) << " differently";
        }
    }
    return testing::AssertionSuccess();
}
