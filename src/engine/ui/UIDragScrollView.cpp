/*
 * Passes presses, drags and wheel turns on this object to a scroll view, so a list can be dragged
 * by its items; without a view the events are ignored.
 */
#include "engine/ui/UIDragScrollView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIScrollView.h"

namespace engine {

void UIDragScrollView::OnEnable() {
    // A view assigned beforehand is kept; otherwise one is looked up among the parents.
    if (!scrollView) {
        scrollView = GetSceneObject().FindInParents<UIScrollView>();
    }
}

void UIDragScrollView::OnPress(bool isPressed) {
    if (UIScrollView* view = scrollView.Get()) {
        view->Press(isPressed);
    }
}

void UIDragScrollView::OnDrag(Vector2 delta) {
    UIScrollView* view = scrollView.Get();
    if (!view) {
        return;
    }
    // Dragging the list never clicks the item it started on, however short the drag.
    if (UICamera::Touch* touch = UICamera::CurrentTouch()) {
        touch->clickNotification = UICamera::ClickNotification::BasedOnDelta;
    }
    view->Drag(delta);
}

void UIDragScrollView::OnScroll(float delta) {
    if (UIScrollView* view = scrollView.Get()) {
        view->Scroll(delta);
    }
}

} // namespace engine
