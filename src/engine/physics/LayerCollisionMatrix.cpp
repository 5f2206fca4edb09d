/*
 * Holds one 32-bit row per layer, where bit b of row a set means that layers a and b collide.
 * SetIgnore writes both rows of a pair, so the readers need look at one side only.
 */
#include "engine/physics/LayerCollisionMatrix.h"

#include "engine/core/Log.h"

#include <bit>

namespace engine {

namespace {
bool ValidLayer(int layer) {
    return layer >= 0 && layer < LayerCount;
}
} // namespace

LayerCollisionMatrix::LayerCollisionMatrix() {
    rows.fill(~0u);
}

bool LayerCollisionMatrix::Collides(int a, int b) const {
    // The range checks must come first: shifting by a negative b or by 32 and more is undefined.
    return ValidLayer(a) && ValidLayer(b) && (rows[static_cast<std::size_t>(a)] & (1u << b)) != 0;
}

void LayerCollisionMatrix::SetIgnore(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("Layer collision between {} and {}: layers are 0..{}; ignored", a, b, LayerCount - 1);
        return;
    }
    for (auto [row, column] : {std::pair{a, b}, std::pair{b, a}}) {
        auto& bits = rows[static_cast<std::size_t>(row)];
        bits = ignore ? bits & ~(1u << column) : bits | (1u << column);
    }
    // Grows even when the pair already had this setting.
    ++generation;
}

// Only the layers in layersA are looked at, one bit at a time: a query's usually holds one.
bool LayerCollisionMatrix::AnyCollide(std::uint32_t layersA, std::uint32_t layersB) const {
    static_assert(LayerCount == 32, "every bit of a layer mask is a layer");
    // left & (left - 1) clears the lowest set bit: 0b1010 visits rows 1 and 3, then ends.
    for (std::uint32_t left = layersA; left != 0; left &= left - 1) {
        if ((rows[static_cast<std::size_t>(std::countr_zero(left))] & layersB) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace engine
