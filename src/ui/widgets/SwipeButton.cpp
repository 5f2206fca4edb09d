/*
 * Turns press, drag and drag-end events into one report per swipe: a press arms canSwipe, each
 * drag step rewrites value, and the drag end sends a nonzero value and clears it.
 */
#include "ui/widgets/SwipeButton.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UICamera.h"

#include <cmath>

namespace Module::UI {

void SwipeButton::Deserialize(const engine::Json& data) {
    swipeLimit = engine::JsonValue(data, "swipeLimit", swipeLimit);
}

bool SwipeButton::Listening() const {
    return engine::UICamera::CurrentScheme() != engine::UICamera::ControlScheme::Controller && IsEnabled() &&
           GetSceneObject().ActiveInHierarchy();
}

void SwipeButton::OnPress(bool pressed) {
    if (!Listening()) {
        return;
    }
    canSwipe = pressed;
    if (pressed) {
        value = 0;
    }
}

void SwipeButton::OnDrag(engine::Vector2 delta) {
    if (!Listening() || !canSwipe) {
        return;
    }
    if (engine::UICamera::Touch* touch = engine::UICamera::CurrentTouch()) {
        touch->clickNotification = engine::UICamera::ClickNotification::BasedOnDelta;
    }
    // Just the latest step counts: with a limit of 5, steps of 8 and then 2 leave 0, while a last
    // step of -5 gives -1.
    value = std::abs(delta.x) < swipeLimit ? 0 : (delta.x > 0.0f ? 1 : -1);
}

void SwipeButton::OnDragEnd() {
    if (value != 0) {
        OnSwipe.Invoke(value);
    }
    value = 0;
}

} // namespace Module::UI
