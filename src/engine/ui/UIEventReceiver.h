#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class SceneObject;

// Mixed into a component to hear the UI camera's events for its object. Each runs on the main thread during the
// camera's event step; UICamera::CurrentTouch() tells which touch caused it.
class UIEventReceiver {
public:
    virtual ~UIEventReceiver() = default;

    virtual void OnHover(bool isOver) { (void)isOver; }
    virtual void OnPress(bool isPressed) { (void)isPressed; }
    virtual void OnClick() {}
    virtual void OnDoubleClick() {}
    virtual void OnSelect(bool selected) { (void)selected; }
    virtual void OnDragStart() {}
    // Travel of the touch since the last drag event, in screen pixels.
    virtual void OnDrag(Vector2 delta) { (void)delta; }
    // Another object is dragged onto this one.
    virtual void OnDragOver(SceneObject* dragged) { (void)dragged; }
    virtual void OnDragEnd() {}
    // Wheel notches, forward positive.
    virtual void OnScroll(float delta) { (void)delta; }
};

} // namespace engine
