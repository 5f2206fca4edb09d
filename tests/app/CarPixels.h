#pragma once

#include "engine/backends/support/Rgb.h"
#include "engine/resources/Content.h"
#include "engine/resources/Image.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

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

// Hue in degrees of a strongly coloured pixel, or -1 for a grey, pale or dark one.
inline float StrongHue(const backend_test::Rgb& pixel) {
    const int high = std::max({pixel.r, pixel.g, pixel.b});
    const int low = std::min({pixel.r, pixel.g, pixel.b});
    if (high < 110 || (high - low) * 2 < high) {
        return -1.0f;
    }
    const float span = static_cast<float>(high - low);
    float hue = high == pixel.r   ? 60.0f * std::fmod((pixel.g - pixel.b) / span, 6.0f)
                : high == pixel.g ? 60.0f * ((pixel.b - pixel.r) / span + 2.0f)
                                  : 60.0f * ((pixel.r - pixel.g) / span + 4.0f);
    return hue < 0.0f ? hue + 360.0f : hue;
}

// The pixels of a catalogue car's body in its first livery, by the livery's base colour (its picture's top-left
// corner), every second one across and down.
inline int LiveryPixels(const engine::Image& frame, const std::string& model) {
    std::string error;
    const std::unique_ptr<engine::Image> livery =
        engine::Image::Load(engine::Content::Root() / "textures/cars" / ("tex_" + model + "_Livery_01.png"), error);
    const float base = livery ? StrongHue(backend_test::ToRgb(livery->PixelAt(0, 0))) : -1.0f;
    int count = 0;
    for (int y = 0; y < frame.Height() && base >= 0.0f; y += 2) {
        for (int x = 0; x < frame.Width(); x += 2) {
            const float hue = StrongHue(backend_test::ToRgb(frame.PixelAt(x, y)));
            const float apart = std::abs(hue - base);
            count += hue >= 0.0f && std::min(apart, 360.0f - apart) < 12.0f ? 1 : 0;
        }
    }
    return count;
}

} // namespace app_test
