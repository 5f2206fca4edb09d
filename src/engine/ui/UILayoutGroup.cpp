#include "engine/ui/UILayoutGroup.h"

#include "engine/core/SceneObject.h"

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
        std::stable_sort(children.begin(), children.end(),
                         [this](const Transform* a, const Transform* b) { return onCustomSort(*a, *b); });
    }
    return children;
}

void UILayoutGroup::UIUpdate(float unscaledDeltaTime) {
    (void)unscaledDeltaTime;
    if (repositionNow) {
        repositionNow = false;
        Reposition();
    }
}

} // namespace engine
