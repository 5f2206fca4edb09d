#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UIFrameUpdate.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

class SceneObject;
class Transform;
class UIPanel;

// A long list drawn with a few row objects: the rows are the object's children, and as the clipping panel above
// scrolls, each row that leaves the view is moved to the item coming into it and handed to onInitItem. Item
// realIndex sits at realIndex * itemSize from the object's origin along the axis (x rightwards, y upwards, so a
// vertical list running down has its range end at 0), and only items within [minIndex, maxIndex] are placed: rows
// left over hide. A scroll view above sees the whole list's extent, so it drags over every item.
class UIWrapContent : public Component, public UIFrameUpdate {
public:
    enum class Axis { Horizontal, Vertical };

    Axis axis = Axis::Vertical;
    float itemSize = 100.0f;
    int minIndex = 0;
    int maxIndex = 0;
    // A row was placed at an item: the row's object, its place among the rows, the item's index.
    std::function<void(SceneObject& row, int index, int realIndex)> onInitItem;

    // Places every row again and hands each its item, as after a change of the range or the rows.
    void SortBasedOnScrollMovement();
    // The whole list's extent (min and max) in the space given, from the first row's widgets; nothing without rows.
    std::optional<std::pair<Vector2, Vector2>> ContentBounds(const Transform& space) const;
    // The row's item, or nothing for a row not placed.
    std::optional<int> RealIndexOf(int index) const;

    void UIUpdate(float unscaledDeltaTime) override;

    // Template data: {"axis": "Horizontal" | "Vertical", "itemSize", "minIndex", "maxIndex"}.
    void Deserialize(const Json& data) override;

protected:
    void OnEnable() override;

private:
    std::vector<Transform*> Rows() const;
    Vector3 PlaceOf(int realIndex) const;
    // The lowest item the rows show: the one at the view's top (vertical) or left edge (horizontal), moved so the
    // rows stay within the range.
    int LowestShownIndex(int rowCount) const;
    // The row that holds an item: a row keeps its item while the item stays in view.
    int RowOf(int realIndex, int rowCount) const;
    void Place(bool force);

    std::vector<std::optional<int>> placed;
};

} // namespace engine
