/*
 * Answers what a textured quad can sample: whether it is all opaque, from a summed table built
 * once, or all one colour, by looking through the pixels. Both first turn texture coordinates into
 * the same texel rectangle.
 */
#include "engine/backends/gl/TexelOpacity.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

// Row 0 and column 0 of the table stay zero, so lookups at the image's edge need no special case.
// A row with alphas 255, 0, 255 gives 0, 0, 1, 1.
TexelOpacity::TexelOpacity(int width, int height, const Color32* pixels)
    : width(width), height(height), sums(static_cast<std::size_t>(width + 1) * static_cast<std::size_t>(height + 1)) {
    const auto stride = static_cast<std::size_t>(width + 1);
    for (int y = 0; y < height; ++y) {
        std::int32_t row = 0;
        for (int x = 0; x < width; ++x) {
            row += pixels[static_cast<std::size_t>(y) * width + x].a == 255 ? 0 : 1;
            sums[(y + 1) * stride + x + 1] = sums[y * stride + x + 1] + row;
        }
    }
}

// The corner below and left of the rectangle is subtracted twice, so it is added back once.
std::int64_t TexelOpacity::SeeThrough(int x0, int y0, int x1, int y1) const {
    const auto stride = static_cast<std::size_t>(width + 1);
    return static_cast<std::int64_t>(sums[y1 * stride + x1]) - sums[y0 * stride + x1] - sums[y1 * stride + x0] +
           sums[y0 * stride + x0];
}

TexelOpacity::Sampled TexelOpacity::Sampled::Of(int width, int height, Vector2 uvMin, Vector2 uvMax) {
    // Linear filtering reads the texels whose centres lie within half a texel of the quad's coordinates.
    const int x0 = static_cast<int>(std::floor(uvMin.x * width - 0.5f));
    // With 8 texels, coordinates 0.25 to 0.5 give the range [1, 5).
    const int y0 = static_cast<int>(std::floor(uvMin.y * height - 0.5f));
    const int x1 = static_cast<int>(std::ceil(uvMax.x * width - 0.5f)) + 1;
    const int y1 = static_cast<int>(std::ceil(uvMax.y * height - 0.5f)) + 1;
    // A quad over the whole image counts as off the edge too, since coordinate 0 gives -1.
    const bool offEdge = x0 < 0 || y0 < 0 || x1 > width || y1 > height;
    const int left = std::clamp(x0, 0, width - 1);
    const int bottom = std::clamp(y0, 0, height - 1);
    // At least one texel always remains, even for coordinates wholly outside.
    return {left, bottom, std::clamp(x1, left + 1, width), std::clamp(y1, bottom + 1, height), offEdge};
}

bool TexelOpacity::Opaque(Vector2 uvMin, Vector2 uvMax, bool clamped) const {
    if (width <= 0 || height <= 0) {
        return false;
    }
    const Sampled texels = Sampled::Of(width, height, uvMin, uvMax);
    // Clamped sampling off the edge reads only edge texels, which the rectangle already includes.
    return (clamped || !texels.offEdge) && SeeThrough(texels.x0, texels.y0, texels.x1, texels.y1) == 0;
}

std::optional<Color32> TexelOpacity::FlatColour(int width, int height, const Color32* pixels, Vector2 uvMin,
                                                Vector2 uvMax) {
    constexpr std::int64_t MostTexelsLookedAt = 4096;
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    const Sampled texels = Sampled::Of(width, height, uvMin, uvMax);
    // The limit, 64 x 64 texels for instance, bounds the cost of the scan.
    if (texels.offEdge ||
        static_cast<std::int64_t>(texels.x1 - texels.x0) * (texels.y1 - texels.y0) > MostTexelsLookedAt) {
        return std::nullopt;
    }
    const Color32 first = pixels[static_cast<std::size_t>(texels.y0) * width + texels.x0];
    for (int y = texels.y0; y < texels.y1; ++y) {
        for (int x = texels.x0; x < texels.x1; ++x) {
            if (!(pixels[static_cast<std::size_t>(y) * width + x] == first)) {
                return std::nullopt;
            }
        }
    }
    return first;
}

} // namespace engine::gl
