/*
 * Checks how Matrix4x4 stores its elements, in which order it combines transforms, and what its
 * inverse and projections produce. Points are pushed through the matrices and compared with
 * hand-worked positions, since these show a wrong order or sign more plainly than raw elements do.
 * NearIdentity serves the inverse tests: a product of a matrix and its inverse has to pass it.
 */
#include "MathAssertions.h"

#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;

namespace {

// Compares column by column, so a failure names the first column that is off.
testing::AssertionResult NearIdentity(const Matrix4x4& matrix) {
    for (int column = 0; column < 4; ++column) {
        Vector4 expected = Matrix4x4::Identity().GetColumn(column);
        if (!Near(matrix.GetColumn(column), expected, 1e-4f)) {
            return testing::AssertionFailure()
                   << "column " << column << ": " << testing::PrintToString(matrix.GetColumn(column));
        }
    }
    return testing::AssertionSuccess();
}

} // namespace

TEST(Matrix4x4, StoresColumnsOneAfterAnother) {
    Matrix4x4 m = Matrix4x4::Translate(Vector3(1, 2, 3));
    // An element sits at column * 4 + row, so the translation in column 3 fills indices 12 to 14,
    // while the call operator takes the row first.
    EXPECT_EQ(m.m[12], 1.0f);
    EXPECT_EQ(m.m[13], 2.0f);
    EXPECT_EQ(m.m[14], 3.0f);
    EXPECT_EQ(m(0, 3), 1.0f);
    EXPECT_EQ(m.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(m.GetRow(0), Vector4(1, 0, 0, 1));
    EXPECT_EQ(m.Transpose().GetRow(3), Vector4(1, 2, 3, 1));
    m.SetColumn(1, Vector4(5, 6, 7, 8));
    EXPECT_EQ(m(2, 1), 7.0f);
}

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
    Matrix4x4 m = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0), Vector3(2, 1, 3));
    // Forward scales to (0, 0, 3), the yaw turns it to (3, 0, 0), and the translation moves it to
    // (4, 2, 3).
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3::Forward()), Vector3(4, 2, 3)));
    EXPECT_TRUE(Near(m.MultiplyPoint(Vector3::Right()), Vector3(1, 2, 1)));
    // Directions ignore the translation, so the same input stops at (3, 0, 0).
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::Forward()), Vector3(3, 0, 0)));
    Matrix4x4 composed = Matrix4x4::Translate(Vector3(1, 2, 3)) * Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)) *
                         Matrix4x4::Scale(Vector3(2, 1, 3));
    // The rightmost factor applies first. The product is the identity only if the composed matrix
    // equals m.
    EXPECT_TRUE(NearIdentity(composed * m.Inverse()));
}

TEST(Matrix4x4, InverseRoundTrips) {
    // The last case mirrors x, which makes the determinant negative.
    const std::vector<std::tuple<Vector3, Vector3, Vector3>> cases = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{5, -2, 7}, {30, 45, 60}, {1, 1, 1}},
        {{-100, 3, 0.5f}, {-80, 190, 12}, {0.5f, 2, 4}},
        {{1, 1, 1}, {0, 0, 180}, {-1, 1, 1}},
    };
    Vector3 point(0.3f, -7, 2);
    for (auto [position, euler, scale] : cases) {
        Matrix4x4 m = Matrix4x4::TRS(position, Quaternion::Euler(euler), scale);
        Matrix4x4 inverse = m.Inverse();
        EXPECT_TRUE(NearIdentity(m * inverse));
        EXPECT_TRUE(NearIdentity(inverse * m));
        EXPECT_TRUE(Near(inverse.MultiplyPoint(m.MultiplyPoint(point)), point, 1e-3f));
    }
}

TEST(Matrix4x4, SingularMatrixInvertsToZero) {
    // A zero scale flattens space, so no inverse exists; the zero matrix marks that case.
    EXPECT_EQ(Matrix4x4::Scale(Vector3(0, 1, 1)).Inverse(), Matrix4x4::Zero());
}

TEST(Matrix4x4, ProjectionsMapTheViewVolumeToClipSpace) {
    Matrix4x4 perspective = Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f);
    // The view looks down negative z, and depth runs from -1 at the near plane to 1 at the far
    // one.
    EXPECT_NEAR(perspective.MultiplyPoint(Vector3(0, 0, -0.3f)).z, -1.0f, 1e-4f);
    EXPECT_NEAR(perspective.MultiplyPoint(Vector3(0, 0, -1000.0f)).z, 1.0f, 1e-4f);
    // The top edge of a 60 degree view at distance 1 sits tan(30 degrees) up.
    EXPECT_NEAR(perspective.MultiplyPoint(Vector3(0, 0.57735f, -1.0f)).y, 1.0f, 1e-4f);
    Matrix4x4 ortho = Matrix4x4::Ortho(-4, 4, -2, 2, 0.1f, 10.0f);
    EXPECT_TRUE(Near(ortho.MultiplyPoint(Vector3(4, -2, -0.1f)), Vector3(1, -1, -1)));
    EXPECT_TRUE(Near(ortho.MultiplyPoint(Vector3(-4, 2, -10.0f)), Vector3(-1, 1, 1)));
}

TEST(Matrix4x4, LookAtPlacesAndAimsAnObject) {
    // The result places an object in the world, with its forward axis aimed at the target. A view
    // matrix would do the opposite and move the eye to the origin.
    Matrix4x4 m = Matrix4x4::LookAt(Vector3(1, 0, 0), Vector3(5, 0, 0), Vector3::Up());
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::Forward()), Vector3::Right()));
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3::Zero()), Vector3(1, 0, 0)));
}
