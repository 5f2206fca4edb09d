/*
 * Scrolls content by moving its own transform while shifting the panel's clip offset the opposite
 * way, so the visible window stays put. Drag moves the content with the pointer and builds
 * momentum, and Scroll adds momentum without moving anything. UIUpdate then carries the momentum
 * on and brings the content back within its bounds until it rests. Every move ends in
 * MoveRelative, which also updates the scroll bars. Bounds measures the content in this
 * transform's space, to be compared with the panel's clip region.
 */
#include "engine/ui/UIScrollView.h"

#include "engine/core/JsonEnum.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathFunctions.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"
#include "engine/ui/UIWrapContent.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Momentum below this is at rest.
constexpr float RestingMomentum = 0.0001f;
// How fast content springs back inside the view, per second.
constexpr float SpringStrength = 13.0f;

// Lets velocity decay by `strength` over the elapsed time and answers the distance travelled meanwhile: the
// velocity decays by (1 - strength / 1000) each millisecond.
Vector3 Dampen(Vector3& velocity, float strength, float deltaTime) {
    // Strength must lie strictly between 0 and 1000: at 0 the logarithm below is zero and would be
    // divided by, and at 1000 it has no finite value.
    const float perMillisecond = 1.0f - strength * 0.001f;
    const float milliseconds = std::round(deltaTime * 1000.0f);
    const float remaining = std::pow(perMillisecond, milliseconds);
    // This is the area under the decay curve, so one long frame travels as far as several short
    // ones of the same total. With strength 9 and 16 ms, 0.991^16 leaves about 0.865 of the
    // velocity, and the area is about 14.9.
    const float travelled = (remaining - 1.0f) / std::log(perMillisecond);
    const Vector3 offset = velocity * (travelled * 0.06f);
    velocity = velocity * remaining;
    return offset;
}

} // namespace

UIPanel* UIScrollView::Panel() const {
    return GetSceneObject().GetComponent<UIPanel>();
}

std::pair<Vector2, Vector2> UIScrollView::Bounds() const {
    const Transform& space = GetTransform();
    // Starting from the opposite extremes lets the first corner replace both limits.
    Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    bool any = false;
    for (const UIWidget* widget : GetSceneObject().FindAllInChildren<UIWidget>()) {
        // Widgets on the view's own object are not content, and disabled ones take no room.
        if (&widget->GetSceneObject() == &GetSceneObject() || !widget->IsEnabled()) {
            continue;
        }
        for (const Vector3& corner : widget->WorldCorners()) {
            // The content hangs below this transform, so scrolling alone does not alter the
            // bounds; it is the clip region that shifts against them.
            const Vector3 local = space.InverseTransformPoint(corner);
            low = Vector2::Min(low, {local.x, local.y});
            high = Vector2::Max(high, {local.x, local.y});
            any = true;
        }
    }
    // A recycling list reaches past its rows.
    for (const UIWrapContent* list : GetSceneObject().FindAllInChildren<UIWrapContent>()) {
        if (const auto extent = list->ContentBounds(space)) {
            low = Vector2::Min(low, extent->first);
            high = Vector2::Max(high, extent->second);
            any = true;
        }
    }
    // Without content the starting extremes would be nonsense as a size, so an empty box at the
    // origin is returned.
    return any ? std::pair{low, high} : std::pair{Vector2{}, Vector2{}};
}

bool UIScrollView::ShouldMove() const {
    if (!disableDragIfFits) {
        return true;
    }
    const UIPanel* panel = Panel();
    if (!panel) {
        return false;
    }
    const auto [low, high] = Bounds();
    const Vector4 clip = panel->FinalClipRegion();
    // The clip region is read as left, bottom, right, top in x, y, z, w. Half a unit of slack
    // ignores rounding: content 400.3 wide in a 400 wide region still fits.
    const bool wider = high.x - low.x > clip.z - clip.x + 0.5f;
    const bool taller = high.y - low.y > clip.w - clip.y + 0.5f;
    switch (movement) {
    case Movement::Horizontal:
        return wider;
    case Movement::Vertical:
        return taller;
    default:
        return wider || taller;
    }
}

Vector3 UIScrollView::Masked(Vector3 offset) const {
    switch (movement) {
    case Movement::Horizontal:
        return {offset.x, 0.0f, 0.0f};
    case Movement::Vertical:
        return {0.0f, offset.y, 0.0f};
    default:
        return {offset.x, offset.y, 0.0f};
    }
}

// The offset is in the parent's space, as it is added to the local position.
void UIScrollView::MoveRelative(Vector3 offset) {
    offset.z = 0.0f;
    Transform& transform = GetTransform();
    transform.SetLocalPosition(transform.LocalPosition() + offset);
    if (UIPanel* panel = Panel()) {
        // Content moved up by 30 lowers the clip offset by 30. Without this the visible window
        // would travel along with the content.
        panel->clipOffset = panel->clipOffset - Vector2{offset.x, offset.y};
    }
    UpdateScrollbars();
}

void UIScrollView::ResetPosition() {
    // Leftover momentum would carry the content away again on the next UIUpdate.
    momentum = {};
    SetDragAmount(0.0f, 0.0f);
}

void UIScrollView::SetDragAmount(float x, float y) {
    const UIPanel* panel = Panel();
    if (!panel) {
        return;
    }
    const auto [low, high] = Bounds();
    const Vector4 clip = panel->FinalClipRegion();
    // Content that fits has nothing to spare, so any fraction lines it up with the left and top
    // edges.
    const float spareWidth = std::max(0.0f, (high.x - low.x) - (clip.z - clip.x));
    const float spareHeight = std::max(0.0f, (high.y - low.y) - (clip.w - clip.y));
    // Where the content's left and top edges must be for the fractions asked.
    const float left = clip.x - math::Clamp01(x) * spareWidth;
    // Content 1000 high in a 400 high region has 600 to spare, so y = 0.5 puts its top 300 above
    // the region's top.
    const float top = clip.w + math::Clamp01(y) * spareHeight;
    MoveRelative(Masked({left - low.x, top - high.y, 0.0f}));
}

void UIScrollView::Scroll(float delta) {
    if (!ShouldMove() || delta == 0.0f) {
        return;
    }
    // Forward turns show what is above (or to the left): the content moves down (or right).
    const Vector3 push = movement == Movement::Horizontal ? Vector3{1.0f, 0.0f, 0.0f} : Vector3{0.0f, -1.0f, 0.0f};
    // Added to what is already there, so quick turns of the wheel build up speed. The movement
    // itself happens in UIUpdate.
    momentum = momentum + push * (delta * scrollWheelFactor * momentumAmount);
    moving = true;
}

bool UIScrollView::RestrictWithinBounds(bool instant) {
    const UIPanel* panel = Panel();
    if (!panel || !restrictWithinPanel) {
        return false;
    }
    const auto [low, high] = Bounds();
    const Vector2 constraint = panel->CalculateConstrainOffset(low, high);
    const Vector3 offset = Masked({constraint.x, constraint.y, 0.0f});
    // The length is squared, so anything under 0.1 units counts as in place. This ends the spring,
    // which would otherwise keep closing a fraction of an ever smaller gap.
    if (offset.SqrMagnitude() < 0.01f) {
        return false;
    }
    // The spring covers 13 * 0.016 = 0.208 of the gap per call: 100 units out becomes 79.2, then
    // about 62.7.
    MoveRelative(instant ? offset : offset * std::min(1.0f, SpringStrength * 0.016f));
    return true;
}

void UIScrollView::UpdateScrollbars() {
    const UIPanel* panel = Panel();
    // SetValue raises the bar's change callbacks, and a handler that scrolls this view would come
    // back here through MoveRelative; the flag stops that loop.
    if (!panel || updatingScrollbars) {
        return;
    }
    updatingScrollbars = true;
    const auto [low, high] = Bounds();
    const Vector4 clip = panel->FinalClipRegion();
    // Content that fits reports 0, which also avoids dividing by zero. With 600 to spare and 150
    // travelled the bar shows 0.25.
    auto fraction = [](float spare, float travelled) { return spare > 0.0f ? math::Clamp01(travelled / spare) : 0.0f; };
    if (UIProgressBar* bar = horizontalScrollBar.Get()) {
        bar->SetValue(fraction((high.x - low.x) - (clip.z - clip.x), clip.x - low.x));
    }
    if (UIProgressBar* bar = verticalScrollBar.Get()) {
        bar->SetValue(fraction((high.y - low.y) - (clip.w - clip.y), high.y - clip.w));
    }
    updatingScrollbars = false;
}

void UIScrollView::Press(bool isPressed) {
    if (!ShouldMove()) {
        return;
    }
    if (isPressed) {
        pressed = true;
        // Pressing catches content that is still gliding.
        momentum = {};
        return;
    }
    pressed = false;
    // A press released without any drag does not report a finished drag.
    if (dragging) {
        dragging = false;
        if (onDragFinished) {
            onDragFinished();
        }
    }
    // Set even without momentum, so UIUpdate can spring the content back if needed and then report
    // the stop.
    moving = true;
}

void UIScrollView::Drag(Vector2 screenDelta) {
    if (!pressed || !ShouldMove()) {
        return;
    }
    const UIRoot* root = GetSceneObject().FindInParents<UIRoot>();
    const float scale = root ? root->PixelSizeAdjustment() : 1.0f;
    Vector3 offset = Masked({screenDelta.x * scale, screenDelta.y * scale, 0.0f});
    // The local position lies in the parent's space, so a scaled or turned parent needs the offset
    // converted before it is added.
    if (const Transform* parent = GetTransform().Parent()) {
        offset = parent->InverseTransformVector(offset);
    }
    // The drag begins with the first movement, not with the press, and its callback runs before
    // the content moves.
    if (!dragging) {
        dragging = true;
        if (onDragStarted) {
            onDragStarted();
        }
    }
    MoveRelative(offset);
    // Adds 0.67 of the new push: with momentumAmount 35, a move of 10 units adds 10 * 0.35 * 0.67,
    // about 2.3.
    momentum = Vector3::Lerp(momentum, momentum + offset * (0.01f * momentumAmount), 0.67f);
    // With the spring effect the content may be pulled past its bounds and returns after release;
    // the other effects hold it at the edge during the drag.
    if (dragEffect != DragEffect::MomentumAndSpring) {
        RestrictWithinBounds(true);
    }
}

void UIScrollView::UIUpdate(float unscaledDeltaTime) {
    if (pressed || !moving) {
        return;
    }
    // A squared length is compared, so momentum counts as rest at a length of 0.01 or less. Dampen
    // also reduces the momentum in place.
    if (momentum.SqrMagnitude() > RestingMomentum && dragEffect != DragEffect::None) {
        MoveRelative(Masked(Dampen(momentum, dampenStrength, unscaledDeltaTime)));
    } else {
        momentum = {};
    }
    bool springing = false;
    if (dragEffect == DragEffect::MomentumAndSpring) {
        springing = RestrictWithinBounds(false);
    } else {
        RestrictWithinBounds(true);
    }
    // The view rests once the momentum is gone and the spring has nothing left to close. The
    // moving flag is cleared before the callback, so a handler can start a new scroll that lasts.
    if (momentum.SqrMagnitude() <= RestingMomentum && !springing) {
        momentum = {};
        moving = false;
        if (onStoppedMoving) {
            onStoppedMoving();
        }
    }
}

void UIScrollView::Deserialize(const Json& data) {
    static constexpr std::array<const char*, 3> movements = {"Horizontal", "Vertical", "Unrestricted"};
    movement = ReadEnum(data, "movement", movements, movement);
    disableDragIfFits = JsonValue(data, "disableDragIfFits", disableDragIfFits);
}

// The root steps components from a list it has gathered, so it is told to gather again when this
// view comes or goes.
void UIScrollView::OnEnable() {
    UIRoot::MarkLayoutChangedAbove(*this);
}

void UIScrollView::OnDisable() {
    UIRoot::MarkLayoutChangedAbove(*this);
}

} // namespace engine
