#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UIFrameUpdate.h"

#include <functional>

namespace engine {

class UIPanel;
class UIProgressBar;

// Moves the content of a clipping panel (on the same object) under the player's drag, keeps gliding with momentum
// after the release, and springs back within the content's bounds. Items pass their touches on through
// UIDragScrollView.
class UIScrollView : public Component, public UIFrameUpdate {
public:
    enum class Movement { Horizontal, Vertical, Unrestricted };
    enum class DragEffect { None, Momentum, MomentumAndSpring };

    Movement movement = Movement::Vertical;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    bool restrictWithinPanel = true;
    // Content smaller than the view does not move at all.
    bool disableDragIfFits = false;
    float momentumAmount = 35.0f;
    float dampenStrength = 9.0f;
    // Momentum per wheel notch (and per Scroll step).
    float scrollWheelFactor = 0.25f;
    Ref<UIProgressBar> horizontalScrollBar;
    Ref<UIProgressBar> verticalScrollBar;

    std::function<void()> onDragStarted;
    std::function<void()> onDragFinished;
    std::function<void()> onStoppedMoving;

    UIPanel* Panel() const;
    bool IsDragging() const { return dragging; }
    Vector3 CurrentMomentum() const { return momentum; }
    // The content's bounds (min and max) in the panel's space.
    std::pair<Vector2, Vector2> Bounds() const;
    // False when the content fits the view and disableDragIfFits holds.
    bool ShouldMove() const;

    // Back to the content's top-left corner, at once.
    void ResetPosition();
    // Moves the content by an offset in the panel's space; the clip area stays where it is on screen.
    void MoveRelative(Vector3 offset);
    // 0..1 along each axis of the content that does not fit: 0 left or top, 1 right or bottom.
    void SetDragAmount(float x, float y);
    // The wheel's (or an arrow button's) push: a momentum impulse along the movement.
    void Scroll(float delta);
    // Pulls the content back inside the view: at once, or a step of the spring.
    bool RestrictWithinBounds(bool instant);
    void UpdateScrollbars();

    // Driven by the items' touches (UIDragScrollView).
    void Press(bool pressed);
    void Drag(Vector2 screenDelta);

    void UIUpdate(float unscaledDeltaTime) override;

    // Template data: {"movement": "Horizontal" | "Vertical" | "Unrestricted", "disableDragIfFits"}.
    void Deserialize(const Json& data) override;

protected:
    // The root steps only the components it knows of.
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 Masked(Vector3 offset) const;

    bool pressed = false;
    bool dragging = false;
    bool moving = false;
    bool updatingScrollbars = false;
    Vector3 momentum;
};

} // namespace engine
