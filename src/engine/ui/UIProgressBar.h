#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/device/HandlerList.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;
class UIWidget;

// A value from 0 to 1 shown by a foreground widget over a background: a Filled sprite shows it as its fill, any other
// widget is sized to that fraction of the background. An optional thumb sits at the end of the fill.
class UIProgressBar : public Component {
public:
    enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UIProgressBar();

    // The bar whose change callbacks are running, or null.
    static UIProgressBar* Current();

    float Value() const { return value; }
    // Clamped to 0..1 and snapped to the steps; the change callbacks run when it changed.
    void SetValue(float newValue);
    // 0 or 1: continuous; 2 or more: that many evenly spaced values.
    int numberOfSteps = 0;
    FillDirection fillDirection = FillDirection::LeftToRight;

    Ref<UIWidget> foregroundWidget;
    Ref<UIWidget> backgroundWidget;
    Ref<Transform> thumb;

    HandlerList<> onChange;

    // Shows the value on the foreground and the thumb.
    virtual void ForceUpdate();

    // The value at a world point along the bar's direction, over the background's (else the foreground's) extent.
    float ValueAt(const Vector3& world) const;

protected:
    void OnStart() override;

private:
    float Snapped(float raw) const;
    void ApplyToThumb();

    float value = 1.0f;
    int fullWidth = 0;
    int fullHeight = 0;
};

} // namespace engine
