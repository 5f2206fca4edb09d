#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

class Transform;

// The local poses of a transform and its parents as they were when taken: world points come into its space to the
// bit as the transform took them in then, however the transforms have moved since.
class TransformSnapshot {
public:
    // Keeps its storage from one taking to the next.
    void Take(const Transform& transform);
    Vector3 InverseTransformPoint(const Vector3& world) const;

private:
    struct Level {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    // The transform's own first, the root's last.
    std::vector<Level> levels;
};

} // namespace engine
