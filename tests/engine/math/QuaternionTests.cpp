/*
 * Covers the conversions of Quaternion to and from Euler angles, axis and angle, and directions,
 * then interpolation, inversion and composition. Two kinds of comparison are used. Near and
 * SameRotation ask whether vectors end up in the same place, within a tolerance. The memcmp tests
 * demand identical bits, which holds the shortcuts in AngleAxis, Euler and EulerAngleZ to exactly
 * the results of the longer calculation.
 */
#include "MathAssertions.h"

#include "engine/math/MathFunctions.h"
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <vector>

namespace math = engine::math;
using engine::Quaternion;
using engine::Vector3;

TEST(Quaternion, EulerRotatesZThenXThenY) {
    // The cases with two angles settle the order. For (90, 90, 0), X turns forward to down and Y
    // leaves it there; with Y first, forward would go to right and stay there.
    const std::vector<std::tuple<Vector3, Vector3, Vector3>> cases = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()}, {{0, -90, 0}, Vector3::Forward(), Vector3::Left()},
        {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},  {{0, 0, 90}, Vector3::Right(), Vector3::Up()},
        {{0, 180, 0}, Vector3::Right(), Vector3::Left()},   {{90, 90, 0}, Vector3::Forward(), Vector3::Down()},
        {{0, 90, 90}, Vector3::Up(), Vector3::Forward()}, // Z turns up to left, then Y turns left to forward
        {{90, 0, 90}, Vector3::Up(), Vector3::Left()},
    };
    for (auto [euler, input, expected] : cases) {
        EXPECT_TRUE(Near(Quaternion::Euler(euler) * input, expected)) << euler.x << " " << euler.y << " " << euler.z;
    }
    EXPECT_EQ(Quaternion(), Quaternion::Identity());
    EXPECT_EQ(Quaternion::Identity() * Vector3(1, 2, 3), Vector3(1, 2, 3));
}

TEST(Quaternion, EulerAnglesRoundTripIntoZeroTo360) {
    // Each X lies within 90 degrees of level, counting 300 as -60. Beyond that, a second triple
    // with smaller X describes the same rotation, and the angles would not come back as given.
    const std::vector<Vector3> cases = {{0, 0, 0},      {10, 20, 30},   {0, 90, 0},      {45, 180, 270},
                                        {300, 10, 350}, {80, 200, 100}, {359, 359, 359}, {271, 0, 5}};
    for (const Vector3& euler : cases) {
        Vector3 back = Quaternion::Euler(euler).EulerAngles();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(back[axis], 0.0f);
            EXPECT_LT(back[axis], 360.0f);
            // The difference is taken round the circle, so 359.99 counts as close to 0.
            EXPECT_NEAR(math::DeltaAngle(back[axis], euler[axis]), 0.0f, 0.05f)
                << euler.x << " " << euler.y << " " << euler.z << " axis " << axis;
        }
    }
}

TEST(Quaternion, EulerAnglesStraightUpOrDownStillGiveTheSameRotation) {
    // With X at 90 or -90, Y and Z turn about the same vertical line and only their combination
    // can be recovered. The rotations are therefore compared, not the angles.
    for (const Vector3& euler : {Vector3(90, 30, 40), Vector3(-90, 10, 0), Vector3(270, 200, 15),
                                 Vector3(89.999f, 188, 177), Vector3(-89.99f, 45, 300)}) {
        Quaternion q = Quaternion::Euler(euler);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(q.EulerAngles()), q)) << euler.x << " " << euler.y;
    }
}

TEST(Quaternion, AngleAxisRoundTrips) {
    // The axis has length √2 and must be normalised, so the axis read back is the unit one.
    Quaternion q = Quaternion::AngleAxis(120.0f, Vector3(1, 1, 0));
    float angle = 0.0f;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 120.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).Normalized()));
    // Without a turn there is no axis to recover; right stands in, so callers still get a unit
    // vector.
    Quaternion::Identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::Right());
    // A zero axis has no direction to turn about, so the angle is dropped.
    EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vector3::Zero()), Quaternion::Identity());
}

TEST(Quaternion, AngleAxisShortcutsGiveTheLibrarysBits) {
    // A unit axis is taken as it stands and a zero angle without the sine and cosine: the bits, signed zeros
    // included, must be those of the normalised axis and the library's functions.
    const auto plain = [](float degrees, const Vector3& axis) {
        // The full calculation, with no shortcut: normalise, then take the sine and cosine of half
        // the angle.
        const Vector3 unit = axis.Normalized();
        const float half = degrees * math::Deg2Rad * 0.5f;
        const float s = std::sin(half);
        return std::vector<float>{unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
    };
    // Unit axes sit beside (1, 1, 0) and (0, 2, 0), which need normalising, so both ways through
    // are compared.
    const std::vector<Vector3> axes = {Vector3::Up(),   Vector3::Right(),          Vector3::Forward(),
                                       Vector3::Down(), Vector3(0.6f, 0.8f, 0.0f), Vector3(1, 1, 0),
                                       Vector3(0, 2, 0)};
    for (const Vector3& axis : axes) {
        // 1e-44 is not zero itself, but its half angle in radians underflows to zero.
        for (const float degrees : {0.0f, -0.0f, 1e-44f, 30.0f, -135.0f}) {
            const Quaternion q = Quaternion::AngleAxis(degrees, axis);
            const std::vector<float> actual = {q.x, q.y, q.z, q.w};
            // Equality on floats would accept 0.0 for -0.0; memcmp does not.
            EXPECT_EQ(std::memcmp(actual.data(), plain(degrees, axis).data(), sizeof(float) * 4), 0)
                << degrees << " about " << axis.x << "," << axis.y << "," << axis.z;
        }
    }
}

TEST(Quaternion, EulerGivesTheBitsOfItsThreeTurns) {
    // Turns about Y alone among them, whose cosine may be negative, tiny or not finite.
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> angles = {0.0f,   -0.0f,   1e-44f, 1e-30f, 0.5f,   -12.25f, 35.0f, 90.0f,        -170.0f,
                                       180.0f, -180.0f, 359.9f, 540.0f, 720.5f, 1e9f,    -inf,  std::nanf("")};
    for (const float x : angles) {
        for (const float y : angles) {
            for (const float z : {0.0f, -0.0f, 7.5f, -95.0f}) {
                // The product reads right to left: Z turns first, then X, then Y.
                const Quaternion turns = Quaternion::AngleAxis(y, Vector3::Up()) *
                                         Quaternion::AngleAxis(x, Vector3::Right()) *
                                         Quaternion::AngleAxis(z, Vector3::Forward());
                const Quaternion euler = Quaternion::Euler(x, y, z);
                // Infinite and NaN angles give NaN components, which are unequal to themselves
                // under ==. Comparing bytes lets them match, but also requires that Quaternion
                // holds no padding.
                EXPECT_EQ(std::memcmp(&euler, &turns, sizeof(Quaternion)), 0) << x << " " << y << " " << z;
            }
        }
    }
}

TEST(Quaternion, EulerAngleZAloneIsThatOfAllThree) {
    // Straight up and down (X at +-90) Y takes the whole turn about the vertical, which Z then reads differently.
    const std::vector<Quaternion> rotations = {
        Quaternion::Identity(),
        Quaternion::Euler(0, 35, 0),
        Quaternion::Euler(0, -170, 0.5f),
        Quaternion::Euler(10, 20, 30),
        Quaternion::Euler(90, 40, 10),
        Quaternion::Euler(-90, 0, 75),
        Quaternion::Euler(200, -15, 95),
        Quaternion(-0.0f, 0.0f, 0.0f, -1),
        Quaternion::AngleAxis(300, Vector3(1, 2, 3)),
    };
    // Turns about Y alone, of either sign of zero elsewhere and a little off unit length, as steered wheels have.
    std::vector<Quaternion> aboutY = rotations;
    // Two full turns each way, because the half angle gives a quaternion a period of 720 degrees:
    // both q and -q turn up for the same rotation.
    for (float degrees = -720.0f; degrees <= 720.0f; degrees += 7.3f) {
        const Quaternion q = Quaternion::Euler(0, degrees, 0);
        aboutY.push_back(q);
        // X and Z are zero here, so negating them changes only the sign of the zeros.
        aboutY.emplace_back(-q.x, q.y, -q.z, q.w);
        // Scaling by 1.04, and by 0.96 below, puts the squared length at about 1.08 and 0.92, the
        // drift that a shortcut must tolerate without changing its answer.
        aboutY.emplace_back(0.0f, q.y * 1.04f, -0.0f, q.w * 1.04f);
        aboutY.emplace_back(-0.0f, q.y * 0.96f, 0.0f, q.w * 0.96f);
    }
    // Exact half turns, where W is zero of either sign, and a quarter turn with a squared length
    // of 0.98.
    for (const Quaternion& q :
         {Quaternion(0, 1, 0, 0), Quaternion(-0.0f, -1, 0, -0.0f), Quaternion(0, 0.7f, 0, 0.7f)}) {
        aboutY.push_back(q);
    }
    for (const Quaternion& q : aboutY) {
        const float alone = q.EulerAngleZ();
        const float all = q.EulerAngles().z;
        EXPECT_EQ(std::memcmp(&alone, &all, sizeof(float)), 0) << q.x << " " << q.y << " " << q.z << " " << q.w;
    }
}

TEST(Quaternion, LookRotationFacesForwardWithUpUpwards) {
    // Forward is met exactly and its length is ignored, while up is only a hint. For forward (1,
    // 1, 0) the part of up at right angles to it is (-0.5, 0.5, 0), which normalises to the
    // expected up.
    const std::vector<std::tuple<Vector3, Vector3, Vector3, Vector3>> cases = {
        // forward, up hint, expected forward and up after rotation
        {Vector3::Forward(), Vector3::Up(), Vector3::Forward(), Vector3::Up()},
        {Vector3::Right(), Vector3::Up(), Vector3::Right(), Vector3::Up()},
        {Vector3::Back() * 5.0f, Vector3::Up(), Vector3::Back(), Vector3::Up()},
        {Vector3::Up(), Vector3::Back(), Vector3::Up(), Vector3::Back()},
        {Vector3(1, 1, 0), Vector3::Up(), Vector3(1, 1, 0).Normalized(), Vector3(-1, 1, 0).Normalized()},
        {Vector3::Forward(), Vector3(1, 1, 0), Vector3::Forward(), Vector3(1, 1, 0).Normalized()},
    };
    for (auto [forward, up, expectedForward, expectedUp] : cases) {
        Quaternion q = Quaternion::LookRotation(forward, up);
        EXPECT_TRUE(Near(q * Vector3::Forward(), expectedForward));
        EXPECT_TRUE(Near(q * Vector3::Up(), expectedUp));
    }
}

TEST(Quaternion, LookRotationDegenerateInputs) {
    // A zero forward names no direction, so no turn is made.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    // Up along forward: still faces forward, with no NaN.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up()));
}

TEST(Quaternion, FromToRotationTurnsOneDirectionOntoTheOther) {
    // Forward to back and right to left are opposite pairs, whose cross product is zero and gives
    // no axis. Many half turns would do, so only the landing place is checked.
    const std::vector<std::pair<Vector3, Vector3>> cases = {{Vector3::Forward(), Vector3::Right()},
                                                            {Vector3::Forward(), Vector3::Back()},
                                                            {Vector3::Right() * 2.0f, Vector3::Left()},
                                                            {Vector3(1, 2, 3), Vector3(-3, 0.5f, 2)},
                                                            {Vector3::Up(), Vector3::Up() * 4.0f}};
    for (auto [from, to] : cases) {
        EXPECT_TRUE(Near(Quaternion::FromToRotation(from, to) * from.Normalized(), to.Normalized()));
    }
}

TEST(Quaternion, SlerpAndLerpHitTheirEndsAndClamp) {
    Quaternion a = Quaternion::Euler(10, 20, 30);
    Quaternion b = Quaternion::Euler(-40, 100, 5);
    float angle = Quaternion::Angle(a, b);
    // Both functions share a signature, so one loop over their pointers puts them through the same
    // checks.
    for (auto interpolate : {&Quaternion::Slerp, &Quaternion::Lerp}) {
        EXPECT_TRUE(SameRotation(interpolate(a, b, 0.0f), a));
        EXPECT_TRUE(SameRotation(interpolate(a, b, 1.0f), b));
        EXPECT_TRUE(SameRotation(interpolate(a, b, -1.0f), a));
        EXPECT_TRUE(SameRotation(interpolate(a, b, 2.0f), b));
        // q and -q are the same rotation: interpolating to either takes the short way.
        Quaternion negated(-b.x, -b.y, -b.z, -b.w);
        // Negating b flips the sign of its dot product with a. Unless the interpolation corrects
        // for that, it would go the long way round and the midpoints would differ.
        EXPECT_TRUE(SameRotation(interpolate(a, negated, 0.5f), interpolate(a, b, 0.5f)));
    }
    // Slerp turns at an even rate, so the angle grows in proportion. About 89 degrees separate a
    // and b: a quarter is about 22, and 1.5 goes past b to about 133, still short of a half turn.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.25f)), angle * 0.25f, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::SlerpUnclamped(a, b, 1.5f)), angle * 1.5f, 0.05f);
}

TEST(Quaternion, RotateTowardsStepsAndArrives) {
    Quaternion from = Quaternion::Identity();
    Quaternion to = Quaternion::Euler(0, 90, 0);
    // A step of 30 covers a third of the 90 degrees; the step of 500 below is cut off at the
    // target and does not overshoot.
    EXPECT_NEAR(Quaternion::Angle(from, Quaternion::RotateTowards(from, to, 30.0f)), 30.0f, 0.05f);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 500.0f), to));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), to), 90.0f, 0.05f);
}

TEST(Quaternion, InverseUndoesTheRotation) {
    Quaternion q = Quaternion::Euler(33, -71, 120);
    Vector3 v(1, 2, 3);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::Identity()));
    // Composition applies the right-hand rotation first.
    Quaternion yaw = Quaternion::Euler(0, 90, 0);
    Quaternion pitch = Quaternion::Euler(90, 0, 0);
    // Pitch sends forward to down and yaw leaves it there, whereas the opposite order would end at
    // right.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::Forward(), yaw * (pitch * Vector3::Forward())));
    // A quaternion of length zero cannot be scaled to unit length, so normalising falls back to no
    // rotation.
    EXPECT_TRUE(SameRotation(Quaternion::Normalize(Quaternion(0, 0, 0, 0)), Quaternion::Identity()));
}
