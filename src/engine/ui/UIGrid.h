#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UIFrameUpdate.h"
#include "engine/ui/UIPivot.h"

#include <functional>
#include <vector>

namespace engine {

class Transform;

// Places its children in cells of a fixed size, row by row (or column by column), wrapping after maxPerLine.
class UIGrid : public Component, public UIFrameUpdate {
public:
    enum class Arrangement { Horizontal, Vertical };
    enum class Sorting { None, Alphabetic, Custom };

    Arrangement arrangement = Arrangement::Horizontal;
    Sorting sorting = Sorting::None;
    // Where the first cell sits relative to the grid: the grid's own position is this corner of the block.
    UIPivot pivot = UIPivot::TopLeft;
    int maxPerLine = 0; // 0: one line
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    bool hideInactive = true;
    std::function<bool(const Transform&, const Transform&)> onCustomSort;
    std::function<void()> onReposition;

    // Set to place the children before the next frame's layout.
    bool repositionNow = true;
    void Reposition();
    // The children in cell order.
    std::vector<Transform*> GetChildList() const;

    void UIUpdate(float unscaledDeltaTime) override;
};

} // namespace engine
