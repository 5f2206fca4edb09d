#include "engine/backends/gl/TexelOpacity.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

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

std::int64_t TexelOpacity::SeeThrough(int x0, int y0, int x1, int y1) const {
    const auto stride = static_cast<std::size_t>(width + 1);
    return static_cast<std::int64_t>(sums[y1 * stride + x1]) - sums[y0 * stride + x1] - sums[y1 * stride + x0] +
           sums[y0 * stride + x0];
}

bool TexelOpacity::Opaque(Vector2 uvMin, Vector2 uvMax, bool clamped) const {
    if (width <= 0 || height <= 0) {
        return false;
    }
    // Linear filtering reads the texels whose centres lie within half a texel of the quad's coordinates.
    int x0 = static_cast<int>(std::floor(uvMin.x * width - 0.5f));
    int y0 = static_cast<int>(std::floor(uvMin.y * height - 0.5f));
    int x1 = static_cast<int>(std::ceil(uvMax.x * width - 0.5f)) + 1;
    int y1 = static_cast<int>(std::ceil(uvMax.y * height - 0.5f)) + 1;
    if (!clamped && (x0 < 0 || y0 < 0 || x1 > width || y1 > height)) {
        return false;
    }
    x0 = std::clamp(x0, 0, width - 1);
    y0 = std::clamp(y0, 0, height - 1);
    x1 = std::clamp(x1, x0 + 1, width);
    y1 = std::clamp(y1, y0 + 1, height);
    return SeeThrough(x0, y0, x1, y1) == 0;
}

} // namespace engine::gl
