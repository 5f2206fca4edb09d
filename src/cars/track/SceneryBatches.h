#pragma once

#include "cars/track/SceneryData.h"

#include <span>

namespace engine {
class SceneObject;
} // namespace engine

namespace Module::Cars {

// Builds a track's props under one object at level load. The props of one kind and part that stand in the same
// square of ground are merged into one mesh, so a whole wood draws in a few calls and the cameras cull it square by
// square (trees by their layer's cull distance); every prop casts the sun's shadow, and a solid item gets its own
// collider object. A kind whose layer is unknown is drawn on the default layer, a part whose mesh is missing is left
// out and one whose material is missing is drawn plain, each logged once.
class SceneryBatches {
public:
    // The side of a square, metres.
    static constexpr float SquareSize = 100.0f;

    static void Build(std::span<const SceneryKind> kinds, engine::SceneObject& parent);
};

} // namespace Module::Cars
