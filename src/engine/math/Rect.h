#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// An axis-aligned rectangle from (x, y) spanning width and height.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(const Vector2& position, const Vector2& size) : Rect(position.x, position.y, size.x, size.y) {}
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 Min() const { return Vector2::Min({x, y}, {x + width, y + height}); }
    constexpr Vector2 Max() const { return Vector2::Max({x, y}, {x + width, y + height}); }

    // Includes the min edges, excludes the max edges, so neighbouring rectangles never both contain a point.
    constexpr bool Contains(const Vector2& point) const {
        Vector2 min = Min();
        Vector2 max = Max();
        return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
    }
    // True when the interiors share some area; touching edges do not overlap.
    constexpr bool Overlaps(const Rect& other) const {
        Vector2 min = Min();
        Vector2 max = Max();
        Vector2 otherMin = other.Min();
        Vector2 otherMax = other.Max();
        return otherMax.x > min.x && otherMin.x < max.x && otherMax.y > min.y && otherMin.y < max.y;
    }

    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

} // namespace engine
