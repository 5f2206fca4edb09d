#include "engine/math/MathFunctions.h"

#include "engine/math/VectorOps.h"

#include <cstdint>

namespace engine {

float math::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                       float deltaTime) {
    return engine::detail::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

namespace {

// The lattice repeats every 65536 cells so any finite coordinate maps to a cell without overflow.
constexpr float latticePeriod = 65536.0f;

std::uint32_t HashCell(std::uint32_t cellX, std::uint32_t cellY) {
    std::uint32_t h = cellX * 0x8da6b343u ^ cellY * 0xd8163841u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// Dot product of the cell corner's unit gradient (one of eight directions) with the offset from that corner.
float CornerContribution(std::uint32_t cellX, std::uint32_t cellY, float dx, float dy) {
    constexpr float d = 0.70710678f;
    constexpr float gradients[8][2] = {{1, 0}, {d, d}, {0, 1}, {-d, d}, {-1, 0}, {-d, -d}, {0, -1}, {d, -d}};
    const float* g = gradients[HashCell(cellX, cellY) & 7u];
    return g[0] * dx + g[1] * dy;
}

float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

std::uint32_t Cell(float floorValue) {
    return static_cast<std::uint32_t>(math::Repeat(floorValue, latticePeriod)) % 65536u;
}

} // namespace

float math::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return 0.5f;
    }
    float floorX = std::floor(x);
    float floorY = std::floor(y);
    float fx = x - floorX;
    float fy = y - floorY;
    std::uint32_t x0 = Cell(floorX);
    std::uint32_t y0 = Cell(floorY);
    std::uint32_t x1 = (x0 + 1u) % 65536u;
    std::uint32_t y1 = (y0 + 1u) % 65536u;
    float bottom =
        math::LerpUnclamped(CornerContribution(x0, y0, fx, fy), CornerContribution(x1, y0, fx - 1.0f, fy), Fade(fx));
    float top = math::LerpUnclamped(CornerContribution(x0, y1, fx, fy - 1.0f),
                                    CornerContribution(x1, y1, fx - 1.0f, fy - 1.0f), Fade(fx));
    // Unit gradients keep the raw noise within +-sqrt(2)/2; scale it onto 0..1 around 0.5.
    float noise = math::LerpUnclamped(bottom, top, Fade(fy));
    return Clamp01(0.5f + noise * 0.70710678f);
}

} // namespace engine
