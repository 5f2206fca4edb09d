#pragma once

#include "engine/backends/support/Rgb.h"
#include "engine/math/Vector2.h"
#include "engine/resources/Image.h"

#include <cstdlib>

namespace app_testing {

// The row of the image holding a row counted from the window's top: the sky, bluer than the ground, tells which way
// a race frame was read back.
inline int RowFromTop(const engine::Image& frame, int row) {
    const backend_test::Rgb first = backend_test::ToRgb(frame.PixelAt(frame.Width() / 2, 2));
    return first.b > first.r ? row : frame.Height() - 1 - row;
}

// How much two race frames differ over a square around a window pixel (from the top left): the mean of the
// channels' absolute differences.
inline float Difference(const engine::Image& first, const engine::Image& second, engine::Vector2 centre,
                        int half = 10) {
    float sum = 0.0f;
    for (int row = -half; row < half; ++row) {
        for (int column = -half; column < half; ++column) {
            const int x = static_cast<int>(centre.x) + column;
            const int y = RowFromTop(first, static_cast<int>(centre.y) + row);
            const backend_test::Rgb a = backend_test::ToRgb(first.PixelAt(x, y));
            const backend_test::Rgb b = backend_test::ToRgb(second.PixelAt(x, y));
            sum += static_cast<float>(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b)) / 3.0f;
        }
    }
    return sum / (4.0f * static_cast<float>(half * half));
}

} // namespace app_testing
