#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UIEventReceiver.h"
#include "foundation/Callback.h"

namespace Module::UI {

// Reports a horizontal swipe over its object: the direction of the last drag step before the drag ends, when that
// step was at least swipeLimit long.
class SwipeButton : public engine::Component, public engine::UIEventReceiver {
public:
    static constexpr const char* TypeName = "SwipeButton";

    float swipeLimit = 5.0f; // kit units
    // +1 for a swipe to the right, -1 to the left.
    Callback<int> OnSwipe;

    void Deserialize(const engine::Json& data) override;

    void OnPress(bool pressed) override;
    void OnDrag(engine::Vector2 delta) override;
    void OnDragEnd() override;

    int Value() const { return value; }

private:
    bool Listening() const;

    int value = 0;
    bool canSwipe = false;
};

} // namespace Module::UI
