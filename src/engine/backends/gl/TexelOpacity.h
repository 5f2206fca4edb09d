#pragma once

#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <optional>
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
    // The one colour (straight alpha) of every texel a quad between the corners can sample, so it can be drawn without
    // sampling; none when they differ, reach off the edge or are too many to look through.
    static std::optional<Color32> FlatColour(int width, int height, const Color32* pixels, Vector2 uvMin,
                                             Vector2 uvMax);

private:
    // The texels [x0, x1) x [y0, y1) that filtering reads for the corners, and whether any lie off the image.
    struct Sampled {
        int x0, y0, x1, y1;
        bool offEdge;
        static Sampled Of(int width, int height, Vector2 uvMin, Vector2 uvMax);
    };

    // See-through texels in the rectangle [x0, x1) x [y0, y1).
    std::int64_t SeeThrough(int x0, int y0, int x1, int y1) const;

    int width;
    int height;
    // (width + 1) x (height + 1) running counts of see-through texels.
    std::vector<std::int32_t> sums;
};

} // namespace engine::gl
