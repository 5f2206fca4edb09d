#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIPivot.h"

namespace engine {

class SceneObject;
class Transform;
class UICamera;
class UIPanel;
class UIWidget;

// What a screen that lets the player move and resize widgets needs of the widget kit.
struct UIDragging {
    // Resizes the widget by a delta in its local space at the pivot's edges (BottomRight moves the right and the
    // bottom edge), the opposite edges staying, within the size limits.
    static void ResizeByDelta(UIWidget& widget, UIPivot pivot, Vector2 delta, int minWidth, int minHeight, int maxWidth,
                              int maxHeight);
    // Moves the target at once so that its bounds (in the panel's space) lie within the panel's area; the bounds
    // move with it. True when it moved.
    static bool ConstrainTargetToBounds(const UIPanel& panel, Transform& target, Bounds& targetBounds);
    // The extent of the widgets on the content and below it, in the space of relativeTo; empty without widgets.
    static Bounds CalculateRelativeWidgetBounds(const Transform& relativeTo, const Transform& content);
    // The world corners of the widget in the space of relativeTo.
    static Bounds WidgetBoundsIn(const Transform& relativeTo, const UIWidget& widget);
    // The ray from the UI camera through a screen point (pixels from the bottom-left), along the camera's view.
    static Ray ScreenPointToRay(const UICamera& camera, Vector2 pixels);
    // The UI camera above the object, else the first one.
    static const UICamera* CameraOf(const SceneObject& object);
    // Where the ray through the screen point, from the camera of the object, meets the plane.
    static bool PlaneHit(const SceneObject& object, const Plane& plane, Vector2 pixels, Vector3& hit);
};

} // namespace engine
