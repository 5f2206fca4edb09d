/*
 * Checks the engine's two-, three- and four-component vector types on small inputs whose answers
 * can be worked out by hand. Results expected to come out exactly are compared with EXPECT_EQ,
 * while those that pass through angles, roots or repeated steps get a tolerance. Beyond plain
 * arithmetic, the cases pin the conventions callers lean on: which way the axes turn, the sign of
 * an angle, what gets clamped, and what a zero vector yields.
 */
#include "MathAssertions.h"

#include "engine/math/MathFunctions.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace math = engine::math;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

TEST(Vector3, ArithmeticConversionsAndIndexing) {
    // Adding one gives (2, 3, 4) and doubling gives (4, 6, 8), the value the following checks
    // start from.
    Vector3 v(1, 2, 3);
    v += Vector3::One();
    v *= 2.0f;
    EXPECT_EQ(v, Vector3(4, 6, 8));
    EXPECT_EQ(-v / 2.0f, Vector3(-2, -3, -4));
    EXPECT_EQ(0.5f * v, v * 0.5f);
    // The two differ by about 0.0001 in z alone, so equality has to be tighter than that.
    EXPECT_NE(v, Vector3(4, 6, 8.0001f));
    v[2] = 9.0f;
    EXPECT_EQ(v[2], 9.0f);
    // Going down a dimension drops z, and going back up fills it with 0, so the round trip loses
    // the 8.
    Vector2 flat = v;
    EXPECT_EQ(flat, Vector2(4, 6));
    EXPECT_EQ(Vector3(flat), Vector3(4, 6, 0));
    EXPECT_EQ(Vector3(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1.0f), Vector4(1, 2, 3, 1));
}

TEST(Vector3, NormalizedIsUnitOrZeroWhenTooShort) {
    EXPECT_EQ(Vector3(3, 0, 4).Magnitude(), 5.0f);
    EXPECT_TRUE(Near(Vector3(3, 0, 4).Normalized(), Vector3(0.6f, 0, 0.8f)));
    // This length is above zero but still too short to divide by, so the result is zero and not
    // (1, 0, 0).
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::Zero());
    Vector3 v(0, -2, 0);
    v.Normalize();
    EXPECT_EQ(v, Vector3::Down());
    EXPECT_EQ(Vector2(0, 0).Normalized(), Vector2::Zero());
}

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
}

TEST(Vector3, AnglesUnsignedAndSigned) {
    const std::vector<std::tuple<Vector3, Vector3, float>> cases = {
        {Vector3::Forward(), Vector3::Right(), 90.0f},         {Vector3::Forward(), Vector3::Left(), -90.0f},
        {Vector3::Forward(), Vector3(1, 0, 1), 45.0f},         {Vector3::Forward(), Vector3::Back(), 180.0f},
        {Vector3::Forward(), Vector3::Forward() * 3.0f, 0.0f}, {Vector3::Zero(), Vector3::Right(), 0.0f},
    };
    for (auto [from, to, signedAngle] : cases) {
        EXPECT_NEAR(Vector3::SignedAngle(from, to, Vector3::Up()), signedAngle, 1e-3f);
        EXPECT_NEAR(Vector3::Angle(from, to), math::Abs(signedAngle), 1e-3f);
    }
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Down()), -90.0f, 1e-3f);
    EXPECT_EQ(Vector2::Perpendicular(Vector2::Right()), Vector2::Up());
}

TEST(Vector3, ProjectionsAndReflection) {
    Vector3 v(2, 3, 4);
    // The axis length must cancel out: the dot product 15 over the squared length 25, times 5,
    // gives 3.
    EXPECT_EQ(Vector3::Project(v, Vector3::Up() * 5.0f), Vector3(0, 3, 0));
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::Up()), Vector3(2, 0, 4));
    EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::Up()), Vector3(1, 1, 0));
    EXPECT_EQ(Vector2::Reflect(Vector2(1, -1), Vector2::Up()), Vector2(1, 1));
}

TEST(Vector3, LerpClampsAndMoveTowardsNeverOvershoots) {
    Vector3 a(0, 0, 0);
    Vector3 b(10, 0, 0);
    EXPECT_EQ(Vector3::Lerp(a, b, 1.5f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 1.5f), Vector3(15, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards(a, b, 4.0f), Vector3(4, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards(a, b, 40.0f), b);
    // The first vector has length 10 and is halved to reach 5; the second, about 1.41 long, is
    // already within the limit and stays as it is.
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 6, 8), 5.0f), Vector3(0, 3, 4));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 1, 1), 5.0f), Vector3(0, 1, 1));
    EXPECT_EQ(Vector3::Distance(a, Vector3(0, 3, 4)), 5.0f);
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 2, -1)), Vector3(2, 4, -3));
    EXPECT_EQ(Vector3::Min(Vector3(1, 5, 3), Vector3(2, 4, 3)), Vector3(1, 4, 3));
    EXPECT_EQ(Vector3::Max(Vector3(1, 5, 3), Vector3(2, 4, 3)), Vector3(2, 5, 3));
}

TEST(Vector3, SlerpTurnsAndScales) {
    EXPECT_TRUE(
        Near(Vector3::Slerp(Vector3::Forward(), Vector3::Right() * 3.0f, 0.5f), Vector3(1, 0, 1).Normalized() * 2.0f));
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Forward(), Vector3::Right(), 2.0f), Vector3::Right()));
    // Opposite directions leave the turning plane open, so only the unit length and the right
    // angle to the start are checked.
    Vector3 halfway = Vector3::Slerp(Vector3::Forward(), Vector3::Back(), 0.5f);
    EXPECT_NEAR(halfway.Magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(halfway, Vector3::Forward()), 0.0f, 1e-4f);
}

TEST(Vector3, SmoothDampConverges) {
    Vector3 position = Vector3::Zero();
    Vector3 velocity;
    Vector3 target(3, -4, 12);
    // At 0.02 a frame this covers 12 seconds, 48 times the smoothing time. The velocity carries
    // over from call to call, and the target is 13 from the start, which no frame may pass.
    for (int frame = 0; frame < 600; ++frame) {
        position = Vector3::SmoothDamp(position, target, velocity, 0.25f, math::Infinity, 0.02f);
        ASSERT_LE(Vector3::Distance(Vector3::Zero(), position), target.Magnitude() + 1e-4f);
    }
    EXPECT_TRUE(Near(position, target, 1e-3f));
    EXPECT_TRUE(Near(velocity, Vector3::Zero(), 1e-2f));
}
