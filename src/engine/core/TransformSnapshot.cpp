/*
 * Copies the local poses from a transform up to its root and later converts points with the copy
 * alone. Going to the world walks the levels forwards, and coming back walks them in reverse.
 */
#include "engine/core/TransformSnapshot.h"

#include "engine/core/LocalSpace.h"
#include "engine/core/Transform.h"

namespace engine {

void TransformSnapshot::Take(const Transform* transform) {
    // A null transform leaves no levels, so points then pass through both conversions unchanged.
    levels.clear();
    for (const Transform* level = transform; level; level = level->Parent()) {
        levels.push_back({level->LocalPosition(), level->LocalRotation(), level->LocalScale()});
    }
}

namespace {

template <typename Levels> Vector3 ToWorld(Levels begin, Levels end, Vector3 point) {
    for (auto level = begin; level != end; ++level) {
        point = local_space::PointToParent(level->position, level->rotation, level->scale, point);
    }
    return point;
}

} // namespace

Vector3 TransformSnapshot::Position() const {
    if (levels.empty()) {
        return Vector3::Zero();
    }
    // Starts at the second level, as the first position is already in its parent's space; for a
    // root the range is empty and that position is the answer.
    return ToWorld(levels.begin() + 1, levels.end(), levels.front().position);
}

Vector3 TransformSnapshot::TransformPoint(const Vector3& local) const {
    return ToWorld(levels.begin(), levels.end(), local);
}

Vector3 TransformSnapshot::InverseTransformPoint(const Vector3& world) const {
    Vector3 point = world;
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        point = local_space::PointFromParent(level->position, level->rotation, level->scale, point);
    }
    return point;
}

} // namespace engine
