#pragma once

#include "engine/ui/UIEventReceiver.h"
#include "engine/ui/UIProgressBar.h"

namespace engine {

// A progress bar the player sets: a press on it, or a drag of it or its thumb, moves the value to the touch.
class UISlider : public UIProgressBar, public UIEventReceiver {
public:
    void OnPress(bool isPressed) override;
    void OnDrag(Vector2 delta) override;

protected:
    void OnStart() override;

private:
    void FollowTouch();
};

} // namespace engine
