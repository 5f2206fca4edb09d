#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

class Transform;

// The local poses of a transform and its parents as they were when taken: its position, and world points taken into
// its space, come out to the bit as the transform gave them then, however the transforms have moved since.
class TransformSnapshot {
public:
    // Keeps its storage from one taking to the next. Null takes the world itself.
    void Take(const Transform* transform);
    // Where the transform stood in the world.
    Vector3 Position() const;
    // Where a child at a local position stood: to the bit the child's own snapshot's position.
    Vector3 TransformPoint(const Vector3& local) const;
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
