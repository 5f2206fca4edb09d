#pragma once

#include "engine/render/UiBatch.h"

#include <vector>

namespace engine {

// What one UI root draws in a frame, back to front: panels by depth, then their widgets by depth, in the render back
// end's batches (positions and clip rectangles in UI world units), each with the depth of the panel that made it.
struct UIDrawList {
    std::vector<UiBatch> batches;
    std::vector<int> panelDepths; // one per batch

    void Clear() {
        batches.clear();
        panelDepths.clear();
    }
    int VertexCount() const {
        int count = 0;
        for (const UiBatch& batch : batches) {
            count += static_cast<int>(batch.vertices.size());
        }
        return count;
    }
    void Append(const UIDrawList& other) {
        batches.insert(batches.end(), other.batches.begin(), other.batches.end());
        panelDepths.insert(panelDepths.end(), other.panelDepths.begin(), other.panelDepths.end());
    }
};

} // namespace engine
