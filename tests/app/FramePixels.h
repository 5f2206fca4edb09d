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

// A rectangle of a frame in pixels from its top left, right and bottom excluded.
struct PixelBox {
    int left, top, right, bottom;
};

inline PixelBox WholeFrame(const engine::Image& frame) {
    return {0, 0, frame.Width(), frame.Height()};
}

// The share of every fourth pixel (across and down) in the box that differs clearly between two frames.
inline double ChangedShare(const engine::Image& a, const engine::Image& b, const PixelBox& box) {
    int changed = 0;
    int sampled = 0;
    for (int y = box.top; y < box.bottom; y += 4) {
        for (int x = box.left; x < box.right; x += 4) {
            const backend_test::Rgb p = backend_test::ToRgb(a.PixelAt(x, y));
            const backend_test::Rgb q = backend_test::ToRgb(b.PixelAt(x, y));
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30 ? 1 : 0;
            ++sampled;
        }
    }
    return sampled > 0 ? static_cast<double>(changed) / sampled : 0.0;
}

// The mean of the channels over the frame, 0..255.
inline double MeanBrightness(const engine::Image& frame) {
    double sum = 0.0;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            const backend_test::Rgb p = backend_test::ToRgb(frame.PixelAt(x, y));
            sum += (p.r + p.g + p.b) / 3.0;
        }
    }
    return sum / (static_cast<double>(frame.Width()) * frame.Height());
}

// Pixels of the box that are clearly brighter in `lit` than in `plain`.
inline int BrighterPixels(const engine::Image& lit, const engine::Image& plain, const PixelBox& box, int by) {
    int count = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const backend_test::Rgb p = backend_test::ToRgb(lit.PixelAt(x, y));
            const backend_test::Rgb q = backend_test::ToRgb(plain.PixelAt(x, y));
            count += (p.r + p.g + p.b) - (q.r + q.g + q.b) > 3 * by ? 1 : 0;
        }
    }
    return count;
}

} // namespace app_testing
