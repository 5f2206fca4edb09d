#pragma once

#include "engine/render/UiBatch.h"

#include <cstdint>
#include <vector>

namespace engine {

class Camera;

// Something that draws UI geometry through a camera (the widget kit's roots). Asked once per camera pass, after the
// scene's items are listed.
class IUiBatchSource {
public:
    virtual ~IUiBatchSource() = default;
    // Appends the batches this camera draws, in drawing order (first is behind).
    virtual void CollectUiBatches(const Camera& camera, std::vector<UiBatch>& batches) = 0;
    // Changes whenever the batches it appends change, never to a number it or another source had; 0 when not known.
    virtual std::uint64_t UiBatchesRevision() const = 0;
};

} // namespace engine
