#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// A 4x4 transform, stored column-major: m[column * 4 + row]. Vectors are columns and multiply on the right.
struct Matrix4x4 {
    float m[16] = {};

    // Element at (row, column).
    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }

    static constexpr Matrix4x4 Zero() { return {}; }
    static constexpr Matrix4x4 Identity() {
        Matrix4x4 result;
        result.m[0] = result.m[5] = result.m[10] = result.m[15] = 1.0f;
        return result;
    }

    // Scales, then rotates, then translates.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& position) {
        return TRS(position, Quaternion::Identity(), Vector3::One());
    }
    static Matrix4x4 Rotate(const Quaternion& rotation) { return TRS(Vector3::Zero(), rotation, Vector3::One()); }
    static Matrix4x4 Scale(const Vector3& scale) { return TRS(Vector3::Zero(), Quaternion::Identity(), scale); }

    // The object-to-world transform of something at from looking at to (not a view matrix).
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);
    // Projections in the OpenGL clip-space convention (camera looking down -Z, depth -1..1).
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    // The zero matrix when this one cannot be inverted.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    float Determinant() const;

    constexpr Vector4 GetColumn(int column) const {
        return {m[column * 4], m[column * 4 + 1], m[column * 4 + 2], m[column * 4 + 3]};
    }
    constexpr void SetColumn(int column, const Vector4& v) {
        for (int row = 0; row < 4; ++row) {
            (*this)(row, column) = v[row];
        }
    }
    constexpr Vector4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }

    // A point transformed with the projective divide.
    Vector3 MultiplyPoint(const Vector3& point) const;
    // A point transformed by an affine matrix (rotation, scale and translation only; faster).
    constexpr Vector3 MultiplyPoint3x4(const Vector3& point) const {
        return MultiplyVector(point) + Vector3{m[12], m[13], m[14]};
    }
    // A direction: rotation and scale, no translation.
    constexpr Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    friend constexpr Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
        return {Vector4::Dot(a.GetRow(0), v), Vector4::Dot(a.GetRow(1), v), Vector4::Dot(a.GetRow(2), v),
                Vector4::Dot(a.GetRow(3), v)};
    }
    friend constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        Matrix4x4 result;
        for (int column = 0; column < 4; ++column) {
            result.SetColumn(column, a * b.GetColumn(column));
        }
        return result;
    }
    friend constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
        for (int i = 0; i < 16; ++i) {
            if (a.m[i] != b.m[i]) {
                return false;
            }
        }
        return true;
    }
};

} // namespace engine
