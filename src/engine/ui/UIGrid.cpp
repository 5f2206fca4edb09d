/*
 * Lays out a grid's children by turning each child's index into a column and row and writing its
 * local x and y, leaving z alone. The pivot shifts the whole block around the grid's origin.
 */
#include "engine/ui/UIGrid.h"

#include "engine/core/JsonEnum.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <array>

namespace engine {

void UIGrid::Deserialize(const Json& data) {
    static constexpr std::array<const char*, 2> arrangements = {"Horizontal", "Vertical"};
    arrangement = ReadEnum(data, "arrangement", arrangements, arrangement);
    // Each read passes the current value as its default. The pivot is not read here and keeps the
    // value set in code.
    maxPerLine = JsonValue(data, "maxPerLine", maxPerLine);
    cellWidth = JsonValue(data, "cellWidth", cellWidth);
    cellHeight = JsonValue(data, "cellHeight", cellHeight);
    static constexpr std::array<const char*, 3> sortings = {"None", "Alphabetic", "Custom"};
    sorting = ReadEnum(data, "sorting", sortings, sorting);
}

void UIGrid::Reposition() {
    const std::vector<Transform*> children = GetChildList();
    const int count = static_cast<int>(children.size());
    if (count == 0) {
        return;
    }
    const int perLine = maxPerLine > 0 ? std::min(maxPerLine, count) : count;
    // Rounds up, so a partly filled line counts: 7 children at 3 per line need 3 lines.
    const int lines = (count + perLine - 1) / perLine;
    const int columns = arrangement == Arrangement::Horizontal ? perLine : lines;
    const int rows = arrangement == Arrangement::Horizontal ? lines : perLine;
    // The block spans columns x rows cells; the pivot says which of its points is the grid's origin.
    const Vector2 offset = PivotOffset(pivot);
    // Spans run between cell positions, hence one less than the count. Three columns 200 wide with
    // a centred pivot start at -200 and end at 200.
    const float blockLeft = -offset.x * (columns - 1) * cellWidth;
    const float blockTop = (1.0f - offset.y) * (rows - 1) * cellHeight;
    for (int i = 0; i < count; ++i) {
        const int along = i % perLine;
        const int across = i / perLine;
        const int column = arrangement == Arrangement::Horizontal ? along : across;
        const int row = arrangement == Arrangement::Horizontal ? across : along;
        Vector3 position = children[i]->LocalPosition();
        position.x = blockLeft + column * cellWidth;
        position.y = blockTop - row * cellHeight;
        Place(*children[i], position);
    }
    // Runs once all children are placed, and not for an empty grid.
    if (onReposition) {
        onReposition();
    }
}

} // namespace engine
