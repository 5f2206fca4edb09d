/*
 * Shows a long range of items with a few child rows by reusing them. Each update finds the lowest
 * item to show from the panel's clip region, gives a run of consecutive items to the rows by
 * modulo, and touches only rows whose item changed. The placed list remembers each row's item
 * between updates and answers RealIndexOf; a forced placement ignores it and hands out every shown
 * item again. ContentBounds works from the index range instead, so it covers items that have no
 * row at the moment.
 */
#include "engine/ui/UIWrapContent.h"

#include "engine/core/JsonEnum.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {

std::vector<Transform*> UIWrapContent::Rows() const {
    std::vector<Transform*> rows;
    const Transform& transform = GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        rows.push_back(transform.GetChild(i));
    }
    return rows;
}

// With an item size of 100, item -3 of a vertical list sits at y = -300.
Vector3 UIWrapContent::PlaceOf(int realIndex) const {
    const float along = static_cast<float>(realIndex) * itemSize;
    return axis == Axis::Vertical ? Vector3{0.0f, along, 0.0f} : Vector3{along, 0.0f, 0.0f};
}

int UIWrapContent::RowOf(int realIndex, int rowCount) const {
    // Down a vertical list the items count down, so the first row holds the top item either way.
    const int order = axis == Axis::Vertical ? -realIndex : realIndex;
    // The remainder of a negative number is negative in C++, so rowCount is added before the
    // second remainder. With 5 vertical rows, item 0 goes to row 0, item -1 to row 1, and item 1
    // to row 4. rowCount must not be zero; Place returns before that.
    return ((order % rowCount) + rowCount) % rowCount;
}

// With 5 vertical rows of size 100 and the view's top at y = -220, the top item is -2 and the
// lowest is -6. In a range of -9 to 0 the result is held between -9 and -4, so the rows never run
// past the end while items remain to fill them.
int UIWrapContent::LowestShownIndex(int rowCount) const {
    int lowest = minIndex;
    const UIPanel* panel = GetSceneObject().FindInParents<UIPanel>();
    // Without a panel, or with an item size that cannot be divided by, the rows start at minIndex.
    if (panel != nullptr && itemSize > 0.0f) {
        const Vector4 clip = panel->FinalClipRegion();
        const Transform& space = panel->GetTransform();
        // The clip region is in the panel's space, so its top-left corner goes through world space
        // into this object's.
        const Vector3 topLeft = GetTransform().InverseTransformPoint(space.TransformPoint({clip.x, clip.w, 0.0f}));
        if (axis == Axis::Vertical) {
            const int top = static_cast<int>(std::lround(topLeft.y / itemSize));
            lowest = top - rowCount + 1;
        } else {
            lowest = static_cast<int>(std::lround(topLeft.x / itemSize));
        }
    }
    // A range shorter than the rows starts at its own start.
    return std::max(minIndex, std::min(lowest, maxIndex - rowCount + 1));
}

void UIWrapContent::Place(bool force) {
    const std::vector<Transform*> rows = Rows();
    const int rowCount = static_cast<int>(rows.size());
    // Rows added since the last call start without an item, so they differ from any wanted one and
    // get placed.
    placed.resize(rows.size());
    if (rowCount == 0) {
        return;
    }
    std::vector<std::optional<int>> wanted(rows.size());
    const int lowest = LowestShownIndex(rowCount);
    // Consecutive items no more than rowCount long fall on different rows, so none overwrites
    // another. Rows left without an item, as when the range is short or empty, are hidden below.
    for (int realIndex = lowest; realIndex < lowest + rowCount && realIndex <= maxIndex; ++realIndex) {
        wanted[RowOf(realIndex, rowCount)] = realIndex;
    }
    for (int index = 0; index < rowCount; ++index) {
        SceneObject& row = rows[index]->GetSceneObject();
        if (!wanted[index]) {
            row.SetActive(false);
            // Forgetting the item makes the row get placed and initialised again when it is next
            // needed, even for the same item.
            placed[index].reset();
            continue;
        }
        if (!force && placed[index] == wanted[index]) {
            continue;
        }
        // Recorded before the callback, so onInitItem finds the row already positioned and active,
        // and RealIndexOf already answers with the new item.
        placed[index] = wanted[index];
        rows[index]->SetLocalPosition(PlaceOf(*wanted[index]));
        row.SetActive(true);
        if (onInitItem) {
            onInitItem(row, index, *wanted[index]);
        }
    }
}

void UIWrapContent::SortBasedOnScrollMovement() {
    Place(true);
}

std::optional<int> UIWrapContent::RealIndexOf(int index) const {
    return index >= 0 && index < static_cast<int>(placed.size()) ? placed[index] : std::nullopt;
}

std::optional<std::pair<Vector2, Vector2>> UIWrapContent::ContentBounds(const Transform& space) const {
    const std::vector<Transform*> rows = Rows();
    if (rows.empty() || minIndex > maxIndex) {
        return std::nullopt;
    }
    // One item's extent around its place, from the first row's widgets.
    const Transform& transform = GetTransform();
    // Taking the row's position out makes the extent the same whichever item the row holds. The
    // first row stands for all, so rows are expected to be alike.
    const Vector3 origin = rows.front()->LocalPosition();
    Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    bool any = false;
    for (const UIWidget* widget : rows.front()->GetSceneObject().FindAllInChildren<UIWidget>(true)) {
        for (const Vector3& corner : widget->WorldCorners()) {
            const Vector3 local = transform.InverseTransformPoint(corner) - origin;
            low = Vector2::Min(low, {local.x, local.y});
            high = Vector2::Max(high, {local.x, local.y});
            any = true;
        }
    }
    if (!any) {
        return std::nullopt;
    }
    Vector2 spaceLow{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 spaceHigh{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    // Places lie on a straight line, so the two ends of the range bound all items between them.
    // Widgets reaching 50 either side of their place, at size 100 over -9 to 0, span -950 to 50.
    for (const int realIndex : {minIndex, maxIndex}) {
        const Vector3 place = PlaceOf(realIndex);
        const std::array<Vector3, 2> corners = {place + Vector3{low.x, low.y, 0.0f},
                                                place + Vector3{high.x, high.y, 0.0f}};
        for (const Vector3& corner : corners) {
            const Vector3 local = space.InverseTransformPoint(transform.TransformPoint(corner));
            spaceLow = Vector2::Min(spaceLow, {local.x, local.y});
            spaceHigh = Vector2::Max(spaceHigh, {local.x, local.y});
        }
    }
    return std::pair{spaceLow, spaceHigh};
}

void UIWrapContent::UIUpdate(float unscaledDeltaTime) {
    (void)unscaledDeltaTime;
    Place(false);
}

void UIWrapContent::Deserialize(const Json& data) {
    // Listed in the order of the Axis enumerators.
    static constexpr std::array<const char*, 2> axes = {"Horizontal", "Vertical"};
    axis = ReadEnum(data, "axis", axes, axis);
    itemSize = JsonValue(data, "itemSize", itemSize);
    minIndex = JsonValue(data, "minIndex", minIndex);
    maxIndex = JsonValue(data, "maxIndex", maxIndex);
}

void UIWrapContent::OnEnable() {
    // This only marks the layout; the rows themselves are placed from UIUpdate or
    // SortBasedOnScrollMovement.
    UIRoot::MarkLayoutChangedAbove(*this);
}

} // namespace engine
