#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIFrameUpdate.h"

#include <functional>
#include <vector>

namespace engine {

class Transform;

// Places its children in rows and columns sized by the largest child of each, with padding around every cell.
class UITable : public Component, public UIFrameUpdate {
public:
    enum class Direction { Down, Up };
    enum class Sorting { None, Alphabetic, Custom };

    int columns = 0; // 0: one row
    Direction direction = Direction::Down;
    Sorting sorting = Sorting::None;
    Vector2 padding;
    bool hideInactive = true;
    std::function<bool(const Transform&, const Transform&)> onCustomSort;
    std::function<void()> onReposition;

    bool repositionNow = true;
    void Reposition();
    std::vector<Transform*> GetChildList() const;

    void UIUpdate(float unscaledDeltaTime) override;
};

} // namespace engine
