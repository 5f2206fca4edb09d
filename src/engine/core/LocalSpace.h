#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::local_space {

// A vector divided by a scale, each axis of zero scale mapping back to 0.
inline Vector3 Unscale(const Vector3& value, const Vector3& scale) {
    const auto divide = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {divide(value.x, scale.x), divide(value.y, scale.y), divide(value.z, scale.z)};
}

// One level of a point's way out of a local space into its parent's, and back. A chain of transforms applies them
// level by level wherever the levels are read from (Transform with the same bits by shortcuts), so every reader of
// a chain gets the same bits.
inline Vector3 PointToParent(const Vector3& position, const Quaternion& rotation, const Vector3& scale,
                             const Vector3& local) {
    return position + rotation * Vector3::Scale(scale, local);
}

inline Vector3 PointFromParent(const Vector3& position, const Quaternion& rotation, const Vector3& scale,
                               const Vector3& inParent) {
    return Unscale(Quaternion::Inverse(rotation) * (inParent - position), scale);
}

} // namespace engine::local_space
