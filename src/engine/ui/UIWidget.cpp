/*
 * Keeps a widget's rectangle, depth, colour and cached geometry, and passes changes on to its
 * panel and the layout. The transform's position is where the pivot lies, and corners are derived
 * from the pivot offset and the whole-unit size. Changes of size, pivot or colour mark the
 * geometry, which Geometry() refills when next asked. Anchors arrive as edges in ApplyAnchors,
 * which completes the missing ones and hands them to SetRect. The panel found above is cached
 * until ResetParents drops it.
 */
#include "engine/ui/UIWidget.h"

#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathFunctions.h"
#include "engine/render/JsonVectors.h"
#include "engine/ui/UIPanel.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

Vector2 UIWidget::PivotOffset() const {
    return engine::PivotOffset(pivot);
}

void UIWidget::SetPivot(UIPivot value) {
    if (value == pivot) {
        return;
    }
    // The bottom-left corner is measured in world space before and after the change, and the
    // difference goes into the position. At width 100 and unit scale, a pivot offset going from
    // 0.5 to 0 moves the local left edge from -50 to 0, so the position shifts by -50.
    const Vector3 before = GetTransform().TransformPoint(LocalCorners()[0]);
    pivot = value;
    const Vector3 after = GetTransform().TransformPoint(LocalCorners()[0]);
    Transform& transform = GetTransform();
    transform.SetPosition(transform.Position() + (before - after));
    MarkAsChanged();
    MarkShapeChanged();
}

void UIWidget::SetWidth(int value) {
    // With BasedOnWidth and a ratio of 2, a width of 100 gives a height of 50. The ratio divides
    // here, so it must not be zero.
    SetDimensions(value, keepAspectRatio == AspectRatioSource::BasedOnWidth
                             ? static_cast<int>(std::lround(value / aspectRatio))
                             : height);
}

void UIWidget::SetHeight(int value) {
    SetDimensions(keepAspectRatio == AspectRatioSource::BasedOnHeight
                      ? static_cast<int>(std::lround(value * aspectRatio))
                      : width,
                  value);
}

void UIWidget::SetDimensions(int newWidth, int newHeight) {
    // Clamped before the comparison, so asking for less than the minimum on a widget already at it
    // marks nothing.
    newWidth = std::max(newWidth, MinWidth());
    newHeight = std::max(newHeight, MinHeight());
    if (newWidth == width && newHeight == height) {
        return;
    }
    width = newWidth;
    height = newHeight;
    MarkAsChanged();
    MarkShapeChanged();
}

void UIWidget::SetDepth(int value) {
    if (value != depth) {
        depth = value;
        // Depth changes the order of drawing, not the vertices, so the geometry is left unmarked.
        if (UIPanel* owner = Panel()) {
            owner->MarkOrderChanged();
        }
    }
}

// Searches from the root of the hierarchy, not just below the rectangle given. INT_MIN stands for
// no widget found and answers 0; depths of -5 and -3 answer -2.
int UIWidget::NextFreeDepth(const UIRect& within) {
    int deepest = INT_MIN;
    const Transform& top = within.GetTransform().Root();
    for (const UIWidget* widget : top.GetSceneObject().FindAllInChildren<UIWidget>(true)) {
        deepest = std::max(deepest, widget->Depth());
    }
    return deepest == INT_MIN ? 0 : deepest + 1;
}

void UIWidget::SetColor(const Color& value) {
    SetGeometryField(color, value);
}

void UIWidget::SetAlpha(float value) {
    SetColor({color.r, color.g, color.b, value});
}

float UIWidget::FinalAlpha() const {
    const UIPanel* owner = Panel();
    // An alpha of 0.5 under a panel with a final alpha of 0.5 gives 0.25.
    return color.a * (owner ? owner->FinalAlpha() : 1.0f);
}

UIPanel* UIWidget::Panel() const {
    // A separate flag lets a missing panel be remembered too; testing the pointer alone would
    // repeat the search on each call.
    if (!panelKnown) {
        panel = GetSceneObject().FindInParents<UIPanel>(true);
        panelKnown = true;
    }
    return panel.Get();
}

void UIWidget::ResetParents() {
    UIRect::ResetParents();
    panelKnown = false;
}

Vector4 UIWidget::DrawingDimensions() const {
    const Vector2 offset = PivotOffset();
    // An offset of 0.5 at width 100 puts the edges at -50 and 50.
    const float left = -offset.x * width;
    const float bottom = -offset.y * height;
    return {left, bottom, left + width, bottom + height};
}

std::array<Vector3, 4> UIWidget::LocalCorners() const {
    const Vector2 offset = PivotOffset();
    const float left = -offset.x * width;
    const float bottom = -offset.y * height;
    const float right = left + width;
    const float top = bottom + height;
    return {Vector3{left, bottom}, Vector3{left, top}, Vector3{right, top}, Vector3{right, bottom}};
}

std::array<Vector3, 4> UIWidget::WorldCorners() const {
    auto corners = LocalCorners();
    const Matrix4x4 toWorld = GetTransform().LocalToWorldMatrix();
    for (Vector3& corner : corners) {
        corner = toWorld.MultiplyPoint3x4(corner);
    }
    return corners;
}

bool UIWidget::ContainsWorldPoint(const Vector3& world) const {
    // Testing in the widget's own space takes care of rotation and scale. Points exactly on an
    // edge count as inside.
    const Vector3 local = GetTransform().InverseTransformPoint(world);
    const auto corners = LocalCorners();
    return local.x >= corners[0].x && local.x <= corners[2].x && local.y >= corners[0].y && local.y <= corners[2].y;
}

const UIGeometry& UIWidget::Geometry() {
    if (geometryDirty) {
        // OnFill appends, so the old lists must go first, and the hook runs last to see the
        // finished fill.
        geometry.Clear();
        OnFill(geometry);
        if (onPostFill) {
            onPostFill(*this, geometry);
        }
        // Cleared after the hook, so a mark made during the fill does not cause another one,
        // though GeometryChanges still counts it.
        geometryDirty = false;
    }
    return geometry;
}

void UIWidget::MakePixelPerfect() {
    Transform& transform = GetTransform();
    Vector3 position = transform.LocalPosition();
    position.x = std::round(position.x);
    position.y = std::round(position.y);
    transform.SetLocalPosition(position);
}

void UIWidget::SetRect(float left, float bottom, float right, float top) {
    const int newWidth = static_cast<int>(std::lround(right - left));
    const int newHeight = static_cast<int>(std::lround(top - bottom));
    SetDimensions(newWidth, newHeight);
    // The pivot point is placed between the edges by its offset: edges 10 and 110 with an offset
    // of 0.5 give a position of 60.
    const Vector2 offset = PivotOffset();
    Transform& transform = GetTransform();
    Vector3 position = transform.LocalPosition();
    // An edge pushed past its minimum size grows away from the pivot, as the anchors asked for the other edge.
    position.x = left + offset.x * (right - left);
    position.y = bottom + offset.y * (top - bottom);
    transform.SetLocalPosition(position);
}

// NaN stands for an edge without an anchor. With only a right edge at 300 and a width of 100, the
// left becomes 200; with neither, both come from the current edges, so that axis keeps its place
// apart from rounding.
void UIWidget::ApplyAnchors(float left, float bottom, float right, float top) {
    const auto current = LocalEdges();
    const bool hasLeft = !std::isnan(left);
    const bool hasRight = !std::isnan(right);
    const bool hasBottom = !std::isnan(bottom);
    const bool hasTop = !std::isnan(top);
    // An edge without an anchor keeps the widget's size, moving with the anchored edge.
    if (!hasLeft) {
        left = hasRight ? right - width : current[0];
    }
    if (!hasRight) {
        right = left + (hasLeft ? width : current[2] - current[0]);
    }
    if (!hasBottom) {
        bottom = hasTop ? top - height : current[1];
    }
    if (!hasTop) {
        top = bottom + (hasBottom ? height : current[3] - current[1]);
    }
    SetRect(std::round(left), std::round(bottom), std::round(right), std::round(top));
}

std::array<float, 4> UIWidget::LocalEdges() const {
    const Vector3 position = GetTransform().LocalPosition();
    const Vector3 scale = GetTransform().LocalScale();
    const auto corners = LocalCorners();
    // Corners are scaled and moved into the parent's space, the space SetRect writes the position
    // in; rotation is not taken into account.
    return {position.x + corners[0].x * scale.x, position.y + corners[0].y * scale.y,
            position.x + corners[2].x * scale.x, position.y + corners[2].y * scale.y};
}

void UIWidget::OnEnable() {
    UIRect::OnEnable();
    MarkAsChanged();
    if (UIPanel* owner = Panel()) {
        owner->MarkOrderChanged();
    }
}

void UIWidget::OnDisable() {
    UIRect::OnDisable();
    if (UIPanel* owner = Panel()) {
        owner->MarkOrderChanged();
    }
}

// Keys that are absent keep the current values, which are passed as defaults.
void UIWidget::Deserialize(const Json& data) {
    static constexpr std::array<const char*, 9> PivotNames = {
        "TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom", "BottomRight"};
    // The names carry no values, so their order has to follow the UIPivot enumerators. The field
    // is written directly, so unlike SetPivot this does not shift the position.
    pivot = ReadEnum(data, "pivot", PivotNames, pivot);
    // Needed for a change of pivot alone, since SetDimensions returns early when the size is the
    // same.
    MarkShapeChanged();
    SetDimensions(JsonValue(data, "width", width), JsonValue(data, "height", height));
    // Read before the component is on its object: there is no panel or root to tell yet.
    depth = JsonValue(data, "depth", depth);
    Color read = ReadColor(data, "color", color);
    // A separate alpha key wins over the alpha in the colour.
    read.a = JsonValue(data, "alpha", read.a);
    SetColor(read);
}

} // namespace engine
