/*
 * Gathers the children a layout should place and runs Reposition from UIUpdate when one has been
 * requested, while enabling or disabling tells the root above that its layout changed.
 */
#include "engine/ui/UILayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIRoot.h"

#include <algorithm>

namespace engine {

std::vector<Transform*> UILayoutGroup::GetChildList() const {
    std::vector<Transform*> children;
    for (Transform* child : GetTransform().Children()) {
        if (!hideInactive || child->GetSceneObject().ActiveSelf()) {
            children.push_back(child);
        }
    }
    if (sorting == Sorting::Alphabetic) {
        std::stable_sort(children.begin(), children.end(), [](const Transform* a, const Transform* b) {
            return a->GetSceneObject().Name() < b->GetSceneObject().Name();
        });
    } else if (sorting == Sorting::Custom && onCustomSort) {
        // The function must be a strict ordering, returning false for equal children, as
        // stable_sort requires. With none set, Custom leaves the children in their transform's
        // order.
        std::stable_sort(children.begin(), children.end(),
                         [this](const Transform* a, const Transform* b) { return onCustomSort(*a, *b); });
    }
    return children;
}

void UILayoutGroup::Place(Transform& child, const Vector3& position) {
    if (!(child.LocalPosition() == position)) {
        child.SetLocalPosition(position);
    }
}

void UILayoutGroup::UIUpdate(float unscaledDeltaTime) {
    (void)unscaledDeltaTime;
    if (repositionNow) {
        // Cleared first, so a request raised inside Reposition survives until the next update.
        repositionNow = false;
        Reposition();
    }
}

void UILayoutGroup::OnEnable() {
    UIRoot::MarkLayoutChangedAbove(*this);
}

void UILayoutGroup::OnDisable() {
    UIRoot::MarkLayoutChangedAbove(*this);
}

} // namespace engine
