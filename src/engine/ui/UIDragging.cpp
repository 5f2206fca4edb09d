/*
 * Geometry behind moving and resizing UI widgets with the pointer. Screen input becomes a world
 * position by finding the object's camera, casting a ray from the pixel and meeting a plane, and
 * callers can then move or resize a widget from it. Resizing works on edges in the parent's space
 * and then derives size and position from them, while constraining works on bounds in the panel's
 * space and changes the target's world position. The functions keep no state, so results last only
 * as long as the transforms they were read from stay put.
 */
#include "engine/ui/UIDragging.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

#include <algorithm>

namespace engine {

namespace {

// Which edges a pivot names: -1 the left (bottom) edge, 1 the right (top) one, 0 neither.
Vector2 EdgesOf(UIPivot pivot) {
    // Pivot offsets are fractions of the size, so 0 becomes -1, 0.5 becomes 0 and 1 becomes 1; a
    // centre pivot therefore moves no edge.
    const Vector2 offset = PivotOffset(pivot);
    auto side = [](float fraction) { return fraction < 0.5f ? -1.0f : fraction > 0.5f ? 1.0f : 0.0f; };
    return {side(offset.x), side(offset.y)};
}

// Moves the named edge by delta, keeping the length within the limits with the other edge fixed.
void MoveEdge(float& low, float& high, float side, float delta, int minimum, int maximum) {
    if (side < 0.0f) {
        // The limits are measured from the fixed edge. With low 0, high 100, minimum 50, maximum
        // 200 and delta 80, low may lie in -100 to 50 and stops at 50. std::clamp needs minimum <=
        // maximum.
        low = std::clamp(low + delta, high - static_cast<float>(maximum), high - static_cast<float>(minimum));
    } else if (side > 0.0f) {
        high = std::clamp(high + delta, low + static_cast<float>(minimum), low + static_cast<float>(maximum));
    }
}

} // namespace

void UIDragging::ResizeByDelta(UIWidget& widget, UIPivot pivot, Vector2 delta, int minWidth, int minHeight,
                               int maxWidth, int maxHeight) {
    const std::array<Vector3, 4> corners = widget.LocalCorners();
    const Vector3 position = widget.GetTransform().LocalPosition();
    // Edges relative to the widget's parent: corners are bottom-left, top-left, top-right, bottom-right.
    float left = corners[0].x + position.x;
    float bottom = corners[0].y + position.y;
    float right = corners[2].x + position.x;
    float top = corners[2].y + position.y;
    const Vector2 edges = EdgesOf(pivot);
    MoveEdge(left, right, edges.x, delta.x, minWidth, maxWidth);
    MoveEdge(bottom, top, edges.y, delta.y, minHeight, maxHeight);
    const Vector2 pivotOffset = PivotOffset(widget.Pivot());
    // Dimensions are whole units, and the position below uses these rounded values, so the left
    // and bottom edges stay exact and the rounding falls on the right and top.
    const int width = math::RoundToInt(right - left);
    const int height = math::RoundToInt(top - bottom);
    widget.SetDimensions(width, height);
    // The transform sits at the widget's own pivot, not at a corner, so a new size needs a new
    // position. With a centred pivot, left 0 and width 120, x becomes 60.
    widget.GetTransform().SetLocalPosition({left + pivotOffset.x * static_cast<float>(width),
                                            bottom + pivotOffset.y * static_cast<float>(height), position.z});
}

bool UIDragging::ConstrainTargetToBounds(const UIPanel& panel, Transform& target, Bounds& targetBounds) {
    const Vector3 min = targetBounds.Min();
    const Vector3 max = targetBounds.Max();
    const Vector2 offset = panel.CalculateConstrainOffset({min.x, min.y}, {max.x, max.y});
    if (offset.x == 0.0f && offset.y == 0.0f) {
        return false;
    }
    const Transform& panelTransform = panel.GetTransform();
    // The offset is a displacement in the panel's space, so it is converted as a vector, without
    // the panel's position, before it is added to the world position.
    const Vector3 world = panelTransform.TransformVector({offset.x, offset.y, 0.0f});
    target.SetPosition(target.Position() + world);
    // The caller's bounds are in the panel's space and take the unconverted offset, which lets
    // them be used again without measuring the widgets anew.
    targetBounds.center = targetBounds.center + Vector3{offset.x, offset.y, 0.0f};
    return true;
}

Bounds UIDragging::WidgetBoundsIn(const Transform& relativeTo, const UIWidget& widget) {
    const std::array<Vector3, 4> corners = widget.WorldCorners();
    // Starts as a point on the first corner; starting at the origin would stretch the box to
    // include it. A widget rotated against relativeTo gets the upright box around its corners.
    Bounds bounds(relativeTo.InverseTransformPoint(corners[0]), {});
    for (const Vector3& corner : corners) {
        bounds.Encapsulate(relativeTo.InverseTransformPoint(corner));
    }
    return bounds;
}

Bounds UIDragging::CalculateRelativeWidgetBounds(const Transform& relativeTo, const Transform& content) {
    const std::vector<UIWidget*> widgets = content.GetSceneObject().FindAllInChildren<UIWidget>(false);
    if (widgets.empty()) {
        // Without widgets the result is a box of no size at the content's position, so callers
        // still get a usable centre.
        return Bounds(relativeTo.InverseTransformPoint(content.Position()), {});
    }
    Bounds bounds = WidgetBoundsIn(relativeTo, *widgets.front());
    for (const UIWidget* widget : widgets) {
        bounds.Encapsulate(WidgetBoundsIn(relativeTo, *widget));
    }
    return bounds;
}

Ray UIDragging::ScreenPointToRay(const UICamera& camera, Vector2 pixels) {
    // The UI camera looks along +z at the root's plane; the ray starts in front of it.
    const Vector3 onPlane = camera.ScreenToWorld(pixels);
    return Ray(onPlane - Vector3{0.0f, 0.0f, 1000.0f}, Vector3::Forward());
}

const UICamera* UIDragging::CameraOf(const SceneObject& object) {
    if (const UICamera* own = object.FindInParents<UICamera>(true)) {
        return own;
    }
    // Null when the scene has no UI camera at all; PlaneHit checks for that.
    return SceneObject::FindObjectOfType<UICamera>();
}

bool UIDragging::PlaneHit(const SceneObject& object, const Plane& plane, Vector2 pixels, Vector3& hit) {
    const UICamera* camera = CameraOf(object);
    if (camera == nullptr) {
        return false;
    }
    const Ray ray = ScreenPointToRay(*camera, pixels);
    float distance = 0.0f;
    if (!plane.Raycast(ray, distance)) {
        return false;
    }
    // Written only on success; on a false return the caller's hit keeps its former value.
    hit = ray.GetPoint(distance);
    return true;
}

} // namespace engine
