/*
 * Builds transforms and projections and does the heavier matrix algebra, passing through glm for
 * projections, inverse, transpose and determinant. TRS is the base for LookAt and for the header's
 * Translate, Rotate and Scale.
 */
#include "engine/math/Matrix4x4.h"

#include "engine/math/MathFunctions.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include <cstring>

namespace engine {

namespace {

// Both store columns one after another, so the conversion is a copy.
glm::mat4 ToGlm(const Matrix4x4& matrix) {
    return glm::make_mat4(matrix.m);
}

Matrix4x4 FromGlm(const glm::mat4& matrix) {
    Matrix4x4 result;
    std::memcpy(result.m, glm::value_ptr(matrix), sizeof result.m);
    return result;
}

} // namespace

// Each rotated axis, times its scale, becomes a column. With no rotation, scale 2 and position (5,
// 0, 0), the point (1, 0, 0) lands at x = 1 * 2 + 5 = 7.
Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 result;
    result.SetColumn(0, Vector4(rotation * Vector3::Right() * scale.x));
    result.SetColumn(1, Vector4(rotation * Vector3::Up() * scale.y));
    result.SetColumn(2, Vector4(rotation * Vector3::Forward() * scale.z));
    result.SetColumn(3, Vector4(position, 1.0f));
    return result;
}

// When from equals to, LookRotation returns the identity, leaving a plain translation.
Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One());
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    // glm takes the field of view in radians.
    return FromGlm(glm::perspective(fovDegrees * math::Deg2Rad, aspect, zNear, zFar));
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    return FromGlm(glm::ortho(left, right, bottom, top, zNear, zFar));
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Only a determinant of exactly zero counts as singular; a tiny one is still inverted.
    if (Determinant() == 0.0f) {
        return Zero();
    }
    return FromGlm(glm::inverse(ToGlm(*this)));
}

Matrix4x4 Matrix4x4::Transpose() const {
    return FromGlm(glm::transpose(ToGlm(*this)));
}

float Matrix4x4::Determinant() const {
    return glm::determinant(ToGlm(*this));
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& point) const {
    Vector4 result = *this * Vector4(point, 1.0f);
    // An affine matrix gives w = 1, so the divide matters only for projections.
    return Vector3(result) / result.w;
}

} // namespace engine
