/*
 * Stores a colour as four floats and does arithmetic on it channel by channel, alpha included.
 * Neither the constructor nor the operators clamp, so sums and products may leave 0..1 until a
 * conversion such as the one to Color32 clamps them. The compound operators are built on the
 * binary ones, so both forms give the same result.
 */
#pragma once

#include "engine/math/MathFunctions.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A linear RGBA colour with float channels, nominally 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Opaque by default, so a default-constructed colour equals Black(), not Clear().
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Yellow() { return {1.0f, 0.92f, 0.016f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

    // Extrapolates when t is outside 0..1: a channel going from 0.2 to 0.6 at t = 1.5 gives 0.2 +
    // 0.4 * 1.5 = 0.8.
    static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    // Limits t, not the channels, so endpoints outside 0..1 stay outside.
    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        return LerpUnclamped(from, to, math::Clamp01(t));
    }

    // "rrggbb" or "rrggbbaa", with or without a leading '#', either case; anything else gives nothing.
    static std::optional<Color> FromHex(std::string_view text);
    // "RRGGBBAA", each channel clamped to 0..1 and rounded to 8 bits.
    std::string ToHex() const;

    // Alpha adds up too: Red() + Green() has an alpha of 2.
    friend constexpr Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(const Color& x, const Color& y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    // Scales alpha as well: Red() * 0.5f is (0.5, 0, 0, 0.5), half transparent and not just
    // darker.
    friend constexpr Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
    friend constexpr Color operator*(float s, const Color& c) { return c * s; }
    friend constexpr Color operator/(const Color& c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
    friend constexpr Color& operator+=(Color& x, const Color& y) { return x = x + y; }
    friend constexpr Color& operator-=(Color& x, const Color& y) { return x = x - y; }
    friend constexpr Color& operator*=(Color& x, const Color& y) { return x = x * y; }
    friend constexpr Color& operator*=(Color& c, float s) { return c = c * s; }
    friend constexpr Color& operator/=(Color& c, float s) { return c = c / s; }
    // Exact comparison with no tolerance: colours that differ by rounding are unequal, and a NaN
    // channel equals nothing.
    friend constexpr bool operator==(const Color& x, const Color& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
};

} // namespace engine
