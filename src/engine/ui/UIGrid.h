#pragma once

#include "engine/ui/UILayoutGroup.h"
#include "engine/ui/UIPivot.h"

namespace engine {

// Places its children in cells of a fixed size, row by row (or column by column), wrapping after maxPerLine.
class UIGrid : public UILayoutGroup {
public:
    enum class Arrangement { Horizontal, Vertical };

    Arrangement arrangement = Arrangement::Horizontal;
    // Where the first cell sits relative to the grid: the grid's own position is this corner of the block.
    UIPivot pivot = UIPivot::TopLeft;
    int maxPerLine = 0; // 0: one line
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;

    void Reposition() override;
    // Template data: {"arrangement": "Horizontal" | "Vertical", "maxPerLine", "cellWidth", "cellHeight", "sorting":
    // "None" | "Alphabetic" | "Custom"}.
    void Deserialize(const Json& data) override;
};

} // namespace engine
