/*
 * Lays the listed children out as a table whose column widths and row heights fit the largest
 * child in them. Each child is measured first, then the sizes are gathered per column and row, and
 * only then is anything moved, because a cell's place depends on children that come later in the
 * list. New positions go out through Place, and onReposition runs after the last of them.
 */
#include "engine/ui/UITable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIWidget.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// A child's widgets' extent around the child's own origin, in the child's parent's units.
struct Extent {
    Vector2 low;
    Vector2 high;
};

// Subtracting the child's own position makes the extent independent of where the child stands now,
// so a changed position does not alter the next measurement.
Extent ExtentOf(const Transform& child) {
    Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    bool any = false;
    const Transform* parent = child.Parent();
    const Vector3 origin = child.LocalPosition();
    for (const UIWidget* widget : child.GetSceneObject().FindAllInChildren<UIWidget>()) {
        for (const Vector3& corner : widget->WorldCorners()) {
            const Vector3 local = parent ? parent->InverseTransformPoint(corner) : corner;
            const Vector2 relative{local.x - origin.x, local.y - origin.y};
            low = Vector2::Min(low, relative);
            high = Vector2::Max(high, relative);
            any = true;
        }
    }
    // Without the flag, a child with no widgets would return the inverted float limits and spoil
    // its column and row.
    return any ? Extent{low, high} : Extent{};
}

} // namespace

void UITable::Reposition() {
    const std::vector<Transform*> children = GetChildList();
    const int count = static_cast<int>(children.size());
    // An empty table ends here, before onReposition.
    if (count == 0) {
        return;
    }
    const int perRow = columns > 0 ? columns : count;
    // Rounded up, so a partly filled last row counts: 7 children at 3 per row give (7 + 2) / 3 = 3
    // rows.
    const int rows = (count + perRow - 1) / perRow;
    std::vector<Extent> extents;
    extents.reserve(children.size());
    for (const Transform* child : children) {
        extents.push_back(ExtentOf(*child));
    }
    std::vector<float> columnWidth(perRow, 0.0f);
    std::vector<float> rowHeight(rows, 0.0f);
    for (int i = 0; i < count; ++i) {
        const Extent& extent = extents[i];
        columnWidth[i % perRow] = std::max(columnWidth[i % perRow], extent.high.x - extent.low.x);
        rowHeight[i / perRow] = std::max(rowHeight[i / perRow], extent.high.y - extent.low.y);
    }
    float y = 0.0f;
    for (int row = 0; row < rows; ++row) {
        float x = 0.0f;
        // The second condition ends the last row early when it is not full.
        for (int column = 0; column < perRow && row * perRow + column < count; ++column) {
            const int i = row * perRow + column;
            const Extent& extent = extents[i];
            Vector3 position = children[i]->LocalPosition();
            // Each child's top-left corner (bottom-left going up) at its cell's padded corner.
            position.x = x + padding.x - extent.low.x;
            position.y = direction == Direction::Down ? y - padding.y - extent.high.y : y + padding.y - extent.low.y;
            Place(*children[i], position);
            // Padding lies on both sides of a cell: a column 100 wide with padding 10 moves the
            // next one by 120.
            x += columnWidth[column] + padding.x * 2.0f;
        }
        const float step = rowHeight[row] + padding.y * 2.0f;
        y += direction == Direction::Down ? -step : step;
    }
    if (onReposition) {
        onReposition();
    }
}

} // namespace engine
