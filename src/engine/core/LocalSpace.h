#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::local_space {

// A vector divided by a scale, each axis of zero scale mapping back to 0.
inline Vector3 Unscale(const Vector3& value, const Vector3& scale) {
    const auto divide = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {divide(value.x, scale.x), divide(value.y, scale.y), divide(value.z, scale.z)};
}

// One level of a point's way from its parent's space into a local one. A chain of transforms applies it level by
// level, root first, wherever the levels are read from, so every reader of a chain gets the same bits.
inline Vector3 PointFromParent(const Vector3& position, const Quaternion& rotation, const Vector3& scale,
                               const Vector3& inParent) {
    return Unscale(Quaternion::Inverse(rotation) * (inParent - position), scale);
}

} // namespace engine::local_space
