#pragma once

#include "engine/backends/support/Rgb.h"
#include "engine/resources/Image.h"

namespace app_test {

// The pixels of the car template's red body in a frame, every second one across and down.
inline int CarPixels(const engine::Image& frame) {
    int count = 0;
    for (int y = 0; y < frame.Height(); y += 2) {
        for (int x = 0; x < frame.Width(); x += 2) {
            const backend_test::Rgb pixel = backend_test::ToRgb(frame.PixelAt(x, y));
            count += pixel.r > 150 && pixel.g < 70 && pixel.b < 70 ? 1 : 0;
        }
    }
    return count;
}

} // namespace app_test
