#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIEventReceiver.h"

namespace engine {

class UIScrollView;

// Put on an item of a scroll view (with a collider): its presses, drags and wheel turns move the view.
class UIDragScrollView : public Component, public UIEventReceiver {
public:
    // The view moved; the nearest one above when not set.
    Ref<UIScrollView> scrollView;

    void OnPress(bool isPressed) override;
    void OnDrag(Vector2 delta) override;
    void OnScroll(float delta) override;

protected:
    void OnEnable() override;
};

} // namespace engine
