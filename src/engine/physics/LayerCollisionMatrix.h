#pragma once

#include "engine/core/Layers.h"

#include <array>
#include <cstdint>

namespace engine {

// Which pairs of layers collide: all of them until told otherwise. Symmetric.
class LayerCollisionMatrix {
public:
    LayerCollisionMatrix();

    bool Collides(int a, int b) const;
    // Out-of-range layers are reported and ignored.
    void SetIgnore(int a, int b, bool ignore);
    // True when some layer of the first set collides with some layer of the second (sets as layer masks).
    bool AnyCollide(std::uint32_t layersA, std::uint32_t layersB) const;
    // The mask bit of a layer; none for a number that is not a layer.
    static std::uint32_t Bits(int layer) { return layer >= 0 && layer < LayerCount ? 1u << layer : 0u; }
    // Grows on every change, so the world can tell that its filters are out of date.
    int Generation() const { return generation; }

private:
    std::array<std::uint32_t, LayerCount> rows;
    int generation = 0;
};

} // namespace engine
