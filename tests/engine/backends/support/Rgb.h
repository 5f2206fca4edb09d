#pragma once

#include <cstdint>

namespace backend_test {

// A pixel's colour channels, from an image's RGBA word.
struct Rgb {
    int r, g, b;
};

inline Rgb ToRgb(std::uint32_t rgba) {
    return {static_cast<int>(rgba >> 24), static_cast<int>((rgba >> 16) & 0xffu),
            static_cast<int>((rgba >> 8) & 0xffu)};
}

} // namespace backend_test
