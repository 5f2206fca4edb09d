/*
 * Turns a value from 0 to 1 into the look of a bar. SetValue clamps and snaps its input, stores
 * it, redraws through ForceUpdate and then raises onChange. ForceUpdate writes the foreground's
 * fill or size and ends with ApplyToThumb, which places the thumb by the same value and direction.
 * ValueAt goes the other way, from a world point to a value, and changes nothing.
 */
#include "engine/ui/UIProgressBar.h"

#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UISprite.h"

#include <cmath>

namespace engine {

namespace {

// Returned by reference so SetValue can both save and replace the pointer that the bars share.
UIProgressBar*& CurrentBar() {
    static UIProgressBar* current = nullptr;
    return current;
}

bool IsHorizontal(UIProgressBar::FillDirection direction) {
    return direction == UIProgressBar::FillDirection::LeftToRight ||
           direction == UIProgressBar::FillDirection::RightToLeft;
}

bool IsReversed(UIProgressBar::FillDirection direction) {
    return direction == UIProgressBar::FillDirection::RightToLeft ||
           direction == UIProgressBar::FillDirection::TopToBottom;
}

} // namespace

UIProgressBar::UIProgressBar() : onChange("progress bar change") {}

UIProgressBar* UIProgressBar::Current() {
    return CurrentBar();
}

float UIProgressBar::Snapped(float raw) const {
    float clamped = math::Clamp01(raw);
    if (numberOfSteps > 1) {
        const float steps = static_cast<float>(numberOfSteps - 1);
        // Five steps leave four gaps: 0.6 * 4 = 2.4 rounds to 2, and 2 / 4 gives 0.5.
        clamped = std::round(clamped * steps) / steps;
    }
    return clamped;
}

void UIProgressBar::SetValue(float newValue) {
    const float snapped = Snapped(newValue);
    // Comparing after snapping means a small move within one step neither redraws nor raises
    // onChange. It also ends the recursion when a handler sets the same value again.
    if (snapped == value) {
        return;
    }
    value = snapped;
    ForceUpdate();
    // A handler may set another bar, which nests this code; putting the previous pointer back
    // makes Current() name the outer bar again for its remaining handlers.
    UIProgressBar* previous = CurrentBar();
    CurrentBar() = this;
    onChange.Raise();
    CurrentBar() = previous;
}

void UIProgressBar::OnStart() {
    // The full size has to be read before ForceUpdate shrinks the foreground. Otherwise a 200 wide
    // bar at 0.5 would become 100, then take 100 as its full width and become 50.
    if (UIWidget* foreground = foregroundWidget.Get()) {
        fullWidth = foreground->Width();
        fullHeight = foreground->Height();
    }
    ForceUpdate();
}

void UIProgressBar::ForceUpdate() {
    UIWidget* foreground = foregroundWidget.Get();
    if (foreground) {
        if (auto* sprite = dynamic_cast<UISprite*>(foreground); sprite && sprite->GetType() == UISprite::Type::Filled) {
            const bool horizontal = IsHorizontal(fillDirection);
            sprite->SetFillDirection(horizontal ? UISprite::FillDirection::Horizontal
                                                : UISprite::FillDirection::Vertical);
            sprite->SetInvert(IsReversed(fillDirection));
            sprite->SetFillAmount(value);
        } else {
            const UIWidget* background = backgroundWidget.Get();
            const int width = background ? background->Width() : (fullWidth > 0 ? fullWidth : foreground->Width());
            const int height = background ? background->Height() : (fullHeight > 0 ? fullHeight : foreground->Height());
            if (IsHorizontal(fillDirection)) {
                foreground->SetWidth(static_cast<int>(std::lround(width * value)));
            } else {
                foreground->SetHeight(static_cast<int>(std::lround(height * value)));
            }
        }
    }
    ApplyToThumb();
}

void UIProgressBar::ApplyToThumb() {
    Transform* moved = thumb.Get();
    const UIWidget* extent = backgroundWidget ? backgroundWidget.Get() : foregroundWidget.Get();
    if (!moved || !extent) {
        return;
    }
    const auto corners = extent->WorldCorners();
    // The fraction is measured from the left or bottom edge, so a reversed bar at 0.25 has its
    // thumb 0.75 of the way along.
    const float t = IsReversed(fillDirection) ? 1.0f - value : value;
    Vector3 position = moved->Position();
    if (IsHorizontal(fillDirection)) {
        position.x = corners[0].x + (corners[2].x - corners[0].x) * t;
        position.y = (corners[0].y + corners[2].y) * 0.5f;
    } else {
        position.y = corners[0].y + (corners[2].y - corners[0].y) * t;
        position.x = (corners[0].x + corners[2].x) * 0.5f;
    }
    moved->SetPosition(position);
}

float UIProgressBar::ValueAt(const Vector3& world) const {
    const UIWidget* extent = backgroundWidget ? backgroundWidget.Get() : foregroundWidget.Get();
    if (!extent) {
        return value;
    }
    const auto corners = extent->WorldCorners();
    const bool horizontal = IsHorizontal(fillDirection);
    const float low = horizontal ? corners[0].x : corners[0].y;
    const float high = horizontal ? corners[2].x : corners[2].y;
    // An extent without size would divide by zero below, so the current value stands.
    if (high <= low) {
        return value;
    }
    // With edges at 100 and 300, a point at 150 gives 0.25, or 0.75 when reversed. The result is
    // not snapped to the steps; SetValue does that.
    const float t = math::Clamp01(((horizontal ? world.x : world.y) - low) / (high - low));
    return IsReversed(fillDirection) ? 1.0f - t : t;
}

} // namespace engine
