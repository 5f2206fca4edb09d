/*
 * Keeps a line's points and turns them into one draw item per camera pass. Points are stored as
 * given, in world or object space according to useWorldSpace, and converted only when needed: to
 * object space for the bounds, to world space for drawing.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/JsonVectors.h"

#include <algorithm>

namespace engine {

// A negative count is treated as 0 and empties the line.
void LineRenderer::SetPositionCount(int count) {
    positions.resize(static_cast<std::size_t>(std::max(count, 0)));
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("Line on '{}': no point {} of {}", GetSceneObject().Name(), index, PositionCount());
        return Vector3::Zero();
    }
    return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("Line on '{}': no point {} of {} to set", GetSceneObject().Name(), index, PositionCount());
        return;
    }
    positions[static_cast<std::size_t>(index)] = position;
}

std::optional<Bounds> LineRenderer::LocalBounds() const {
    if (positions.empty()) {
        return std::nullopt;
    }
    const Transform& transform = GetTransform();
    auto local = [&](const Vector3& point) { return useWorldSpace ? transform.InverseTransformPoint(point) : point; };
    // Starts as a zero-size box at the first point, so the object's origin is not included unless
    // the line passes through it.
    Bounds bounds(local(positions.front()), Vector3::Zero());
    for (const Vector3& point : positions) {
        bounds.Encapsulate(local(point));
    }
    // The points alone have no thickness, so the box grows by the wider end: widths 1 and 3 with
    // multiplier 0.5 expand it by 1.5.
    bounds.Expand(std::max(startWidth, endWidth) * widthMultiplier);
    return bounds;
}

// Fewer than two points span no segment and add nothing. Object-space points go through the matrix
// passed in, not the component's own transform, because the drawn pose may lie between two physics
// steps.
void LineRenderer::AddDrawItems(CameraPass& pass, const Matrix4x4& localToWorld) const {
    if (positions.size() < 2) {
        return;
    }
    LineDrawItem item;
    item.material = SharedMaterial();
    item.rendererId = GetInstanceID();
    item.points.reserve(positions.size());
    for (const Vector3& point : positions) {
        item.points.push_back(useWorldSpace ? point : localToWorld.MultiplyPoint3x4(point));
    }
    item.startWidth = startWidth * widthMultiplier;
    item.endWidth = endWidth * widthMultiplier;
    item.startColor = startColor;
    item.endColor = endColor;
    item.loop = loop;
    pass.lines.push_back(std::move(item));
}

// Current values serve as the fallbacks, so fields missing from the data keep what the line
// already had.
void LineRenderer::Deserialize(const Json& data) {
    Renderer::Deserialize(data);
    if (auto points = ReadVector3List(data, "positions")) {
        positions = std::move(*points);
    } else if (data.contains("positions")) {
        Log::Warning("A line renderer's \"positions\" are malformed; it has no points");
    }
    useWorldSpace = JsonValue(data, "useWorldSpace", useWorldSpace);
    loop = JsonValue(data, "loop", loop);
    startWidth = JsonValue(data, "startWidth", startWidth);
    endWidth = JsonValue(data, "endWidth", endWidth);
    widthMultiplier = JsonValue(data, "widthMultiplier", widthMultiplier);
    startColor = ReadColor(data, "startColor", startColor);
    endColor = ReadColor(data, "endColor", endColor);
}

} // namespace engine
