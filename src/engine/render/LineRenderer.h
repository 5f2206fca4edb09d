#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

// A band through points, facing the camera, its width and colour blended from start to end. Points are in world
// space, or in the object's space when useWorldSpace is off.
// Data: {"positions": [[x, y, z]...], "useWorldSpace", "loop", "startWidth", "endWidth", "widthMultiplier",
// "startColor", "endColor", "materials": [...]}.
class LineRenderer : public Renderer {
public:
    int PositionCount() const { return static_cast<int>(positions.size()); }
    // New points are at the origin; fewer points drop the last ones.
    void SetPositionCount(int count);
    // An index out of range is logged and ignored (reads as the origin).
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, const Vector3& position);
    const std::vector<Vector3>& Positions() const { return positions; }
    void SetPositions(std::vector<Vector3> values) { positions = std::move(values); }

    bool UseWorldSpace() const { return useWorldSpace; }
    void SetUseWorldSpace(bool value) { useWorldSpace = value; }
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    float StartWidth() const { return startWidth; }
    void SetStartWidth(float value) { startWidth = value; }
    float EndWidth() const { return endWidth; }
    void SetEndWidth(float value) { endWidth = value; }
    float WidthMultiplier() const { return widthMultiplier; }
    void SetWidthMultiplier(float value) { widthMultiplier = value; }
    Color StartColor() const { return startColor; }
    void SetStartColor(const Color& value) { startColor = value; }
    Color EndColor() const { return endColor; }
    void SetEndColor(const Color& value) { endColor = value; }

    void Deserialize(const Json& data) override;

protected:
    std::optional<Bounds> LocalBounds() const override;
    void AddDrawItems(CameraPass& pass, const Matrix4x4& localToWorld) const override;

private:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();
};

} // namespace engine
