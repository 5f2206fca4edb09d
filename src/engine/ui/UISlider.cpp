/*
 * Turns presses and drags, on the slider's own object or on a separate thumb object, into values.
 * Both kinds of event end in one step, which reads the last touch position in the world and sets
 * the value found there.
 */
#include "engine/ui/UISlider.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIEventListener.h"

namespace engine {

void UISlider::OnStart() {
    UIProgressBar::OnStart();
    // The thumb may have a collider of its own: its press and drag move the slider too.
    if (Transform* handle = thumb.Get(); handle && &handle->GetSceneObject() != &GetSceneObject()) {
        UIEventListener& listener = UIEventListener::Get(handle->GetSceneObject());
        // Tested at each event, since the thumb's listener may outlast the slider.
        Ref<UISlider> self(this);
        listener.onPress = [self](SceneObject&, bool pressed) {
            if (self) {
                self->OnPress(pressed);
            }
        };
        listener.onDrag = [self](SceneObject&, Vector2 delta) {
            if (self) {
                self->OnDrag(delta);
            }
        };
    }
}

void UISlider::OnPress(bool isPressed) {
    if (isPressed) {
        FollowTouch();
    }
}

void UISlider::OnDrag(Vector2 delta) {
    (void)delta;
    // Following the position rather than adding up deltas keeps errors from building up.
    FollowTouch();
}

void UISlider::FollowTouch() {
    SetValue(ValueAt(UICamera::LastWorldPosition()));
}

} // namespace engine
