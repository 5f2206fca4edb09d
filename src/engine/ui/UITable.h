#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/UILayoutGroup.h"

namespace engine {

// Places its children in rows and columns sized by the largest child of each, with padding around every cell.
class UITable : public UILayoutGroup {
public:
    enum class Direction { Down, Up };

    int columns = 0; // 0: one row
    Direction direction = Direction::Down;
    Vector2 padding;

    void Reposition() override;
};

} // namespace engine
