#pragma once

#include "engine/core/SceneObject.h"

#include <cstdint>

namespace engine {

// When a collider's or body's placement was last found to be as its transform and layers say: the transform's world
// changes and every object's layer changes then. While both stand, working the placement out again gives the same.
class PlacementStamp {
public:
    bool Holds(const Transform& transform) const {
        return worldChanges == transform.WorldChanges() && layerChanges == SceneObject::LayerChanges();
    }
    void Take(const Transform& transform) {
        worldChanges = transform.WorldChanges();
        layerChanges = SceneObject::LayerChanges();
    }
    void Forget() { worldChanges = 0; }

private:
    std::uint64_t worldChanges = 0; // never taken: a transform's count starts above it
    std::uint64_t layerChanges = 0;
};

} // namespace engine
