#pragma once

#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <vector>

namespace engine::gl {

// Which texels of an image are fully opaque, as a table of sums, so that whether a rectangle of texture coordinates
// samples only opaque texels (filtering's neighbours included) is answered at once.
class TexelOpacity {
public:
    // Pixels in rows from the bottom.
    TexelOpacity(int width, int height, const Color32* pixels);

    // True when every texel a quad between the two corners can sample, filtered, is opaque. Off the image's edge only
    // when the edge repeats nothing (clamped).
    bool Opaque(Vector2 uvMin, Vector2 uvMax, bool clamped) const;

private:
    // See-through texels in the rectangle [x0, x1) x [y0, y1).
    std::int64_t SeeThrough(int x0, int y0, int x1, int y1) const;

    int width;
    int height;
    // (width + 1) x (height + 1) running counts of see-through texels.
    std::vector<std::int32_t> sums;
};

} // namespace engine::gl
