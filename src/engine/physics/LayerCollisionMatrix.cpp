#include "engine/physics/LayerCollisionMatrix.h"

#include "engine/core/Log.h"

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
    ++generation;
}

bool LayerCollisionMatrix::AnyCollide(std::uint32_t layersA, std::uint32_t layersB) const {
    for (int layer = 0; layer < LayerCount; ++layer) {
        if ((layersA & (1u << layer)) != 0 && (rows[static_cast<std::size_t>(layer)] & layersB) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace engine
