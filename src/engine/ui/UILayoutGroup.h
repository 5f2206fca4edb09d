#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UIFrameUpdate.h"

#include <functional>
#include <vector>

namespace engine {

class Transform;

// Base of the components that place their children (grids and tables): which children, in which order, and when.
class UILayoutGroup : public Component, public UIFrameUpdate {
public:
    enum class Sorting { None, Alphabetic, Custom };

    Sorting sorting = Sorting::None;
    bool hideInactive = true;
    std::function<bool(const Transform&, const Transform&)> onCustomSort;
    std::function<void()> onReposition;

    // Set to place the children before the next frame's layout.
    bool repositionNow = true;
    virtual void Reposition() = 0;
    // The children to place, in order: inactive ones left out when hideInactive, sorted stably as sorting says.
    std::vector<Transform*> GetChildList() const;

    void UIUpdate(float unscaledDeltaTime) override;

protected:
    // Moves a child to its place; one already there is left untouched, so nothing that follows it sees a move.
    static void Place(Transform& child, const Vector3& position);
    // The root steps only the components it knows of.
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
