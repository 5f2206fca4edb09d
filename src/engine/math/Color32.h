#pragma once

#include "engine/math/Color.h"
#include "engine/math/MathFunctions.h"

#include <cstdint>

namespace engine {

// An RGBA colour with 8-bit channels.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) : r(r), g(g), b(b), a(a) {}
    // Each channel clamped to 0..1, then rounded to the nearest of 256 steps.
    Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

private:
    static std::uint8_t ToByte(float channel) {
        return static_cast<std::uint8_t>(math::RoundToInt(math::Clamp01(channel) * 255.0f));
    }
};

constexpr bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

} // namespace engine
