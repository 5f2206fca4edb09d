/*
 * Turns a press and drag into a move of the button inside the clamping panel, copies it to a
 * mirror partner and hands the result to the scheme. A press fixes the touch, the drag plane and
 * the bounds; a drag event then moves the target by the step between two plane hits, shifts the
 * bounds, clamps and mirrors. The bounds are measured only on a press or a resize, so whatever
 * moves the target in between has to shift them too, or Clamp works from a stale rectangle.
 */
#include "hud/editors/UIDraggableButton.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/time/Time.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIDragging.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"
#include "hud/controls/OptionalPart.h"
#include "hud/controls/UIControlScheme.h"
#include "hud/editors/IEditLayoutMenu.h"

namespace Module::UI {

namespace math = engine::math;

void UIDraggableButton::Deserialize(const engine::Json& data) {
    UIControlSchemeButton::Deserialize(data);
    symmetricPath = engine::JsonValue(data, "mySymmetric", symmetricPath);
    isLeft = engine::JsonValue(data, "isLeft", isLeft);
    minWidth = engine::JsonValue(data, "minWidth", minWidth);
    minHeight = engine::JsonValue(data, "minHeight", minHeight);
    maxWidth = engine::JsonValue(data, "maxWidth", maxWidth);
    maxHeight = engine::JsonValue(data, "maxHeight", maxHeight);
}

void UIDraggableButton::OnCreate() {
    UIControlSchemeButton::OnCreate();
    target = &GetTransform();
    menu = GetSceneObject().FindInParents<IEditLayoutMenu>(true);
    if (!mySymmetric && !symmetricPath.empty()) {
        // The partner is a sibling, named by its path from the scheme.
        if (const UIControlScheme* scheme = MyScheme()) {
            mySymmetric = FindOptionalPart<UIDraggableButton>(scheme->GetSceneObject(), symmetricPath);
        }
    }
}

void UIDraggableButton::OnEnable() {
    // The flag limits this to the first enable unless it is set again. The target is dereferenced
    // here, so OnCreate must have run before.
    if (!reset) {
        return;
    }
    reset = false;
    mTargetPos = target->Position();
    if (menu == nullptr) {
        menu = GetSceneObject().FindInParents<IEditLayoutMenu>(true);
    }
    if (!clampingPanel && menu != nullptr) {
        clampingPanel = menu->ClampingPanel();
    }
}

void UIDraggableButton::OnDisable() {
    // The next drag event then only records its hit point, so the button does not jump by the
    // distance from an old one.
    mStarted = false;
    AssignMap();
}

bool UIDraggableButton::SymmetricOn() const {
    return menu != nullptr && menu->SymmetricOn();
}

void UIDraggableButton::AssignMap() {
    if (UIControlScheme* scheme = MyScheme()) {
        scheme->AssignButtonMap(*this);
    }
}

bool UIDraggableButton::TakesPress() const {
    const int touch = engine::UICamera::CurrentTouchId();
    // A time scale of exactly 0 still allows dragging, so a paused game can be edited; 0.005 does
    // not.
    const float timeScale = engine::Time::TimeScale();
    // The kit's right and middle mouse buttons do not drag; nor does a world slowed almost to a stop.
    return touch != engine::UICamera::RightMouseId && touch != engine::UICamera::MiddleMouseId &&
           !(timeScale > 0.0f && timeScale < 0.01f) && IsActiveAndEnabled();
}

void UIDraggableButton::OnPress(bool isPressed) {
    if (!TakesPress()) {
        return;
    }
    // The first touch owns the drag: further presses are ignored while it is held, and only a
    // release with the same id ends it.
    if (isPressed && !mPressed) {
        mStarted = false;
        mPressed = true;
        mTouchID = engine::UICamera::CurrentTouchId();
        // Snapping comes before measuring, because it can move the target and the bounds must
        // describe the snapped place.
        CancelMovement();
        UpdateBounds();
        const engine::UIPanel* panel = clampingPanel.Get();
        const engine::Quaternion rotation = panel != nullptr ? panel->GetTransform().Rotation() : engine::Quaternion{};
        // The plane passes through the pressed point and faces along the panel's own axis, so
        // later hits are taken at the depth of the press even if the panel is turned.
        mPlane = engine::Plane(rotation * engine::Vector3{0.0f, 0.0f, -1.0f}, engine::UICamera::LastWorldPosition());
    } else if (!isPressed && mPressed && mTouchID == engine::UICamera::CurrentTouchId()) {
        mPressed = false;
    }
}

void UIDraggableButton::OnDrag(engine::Vector2 delta) {
    (void)delta;
    engine::UICamera::Touch* touch = engine::UICamera::CurrentTouch();
    if (!mPressed || touch == nullptr || touch->id != mTouchID || !IsActiveAndEnabled() || target == nullptr) {
        return;
    }
    touch->clickNotification = engine::UICamera::ClickNotification::BasedOnDelta;
    engine::Vector3 hit;
    if (!engine::UIDragging::PlaneHit(GetSceneObject(), mPlane, touch->position, hit)) {
        return;
    }
    // The first event after a press has no earlier hit to compare with, so it gives a zero offset
    // and only sets the starting point.
    engine::Vector3 offset = mStarted ? hit - mLastPos : engine::Vector3{};
    mStarted = true;
    mLastPos = hit;
    if (offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f) {
        // The offset is scaled on the button's own axes and turned back to world space. With the
        // default scale a local (4, 3, 2) becomes (4, 3, 0), which removes any drift in depth.
        offset = target->TransformDirection(engine::Vector3::Scale(target->InverseTransformDirection(offset), scale));
    }
    const engine::Vector3 before = target->LocalPosition();
    Move(offset);
    // The bounds follow the change in local position, not the offset, which is in world units.
    mBounds.center = mBounds.center + (target->LocalPosition() - before);
    Clamp();
    SetSymmetric();
}

void UIDraggableButton::Move(const engine::Vector3& worldDelta) {
    if (!clampingPanel) {
        target->SetPosition(target->Position() + worldDelta);
        return;
    }
    // With a panel the place comes from mTargetPos, not from the transform. Code that moves the
    // target another way must refresh mTargetPos, as CancelMovement does, or the next drag pulls
    // the button back.
    mTargetPos = mTargetPos + worldDelta;
    target->SetPosition(mTargetPos);
}

void UIDraggableButton::CancelMovement() {
    if (target == nullptr) {
        mTargetPos = {};
        return;
    }
    const engine::Vector3 local = target->LocalPosition();
    // Rounds to whole local units, so 10.6 becomes 11, then takes mTargetPos from the rounded
    // place to keep the two equal.
    target->SetLocalPosition({math::Round(local.x), math::Round(local.y), math::Round(local.z)});
    mTargetPos = target->Position();
}

void UIDraggableButton::UpdateBounds() {
    const engine::UIPanel* panel = clampingPanel.Get();
    if (panel == nullptr) {
        return;
    }
    if (const engine::UIWidget* own = UIControlSchemeButton::Widget()) {
        mBounds = engine::UIDragging::WidgetBoundsIn(panel->GetTransform(), *own);
    } else {
        mBounds = engine::UIDragging::CalculateRelativeWidgetBounds(panel->GetTransform(), *target);
    }
}

void UIDraggableButton::Clamp() {
    const engine::UIPanel* panel = clampingPanel.Get();
    if (panel == nullptr || target == nullptr) {
        return;
    }
    // Snapping happens only when the constraint reports a change. A drag that stays inside keeps
    // its fractions until the next press rounds them.
    if (engine::UIDragging::ConstrainTargetToBounds(*panel, *target, mBounds)) {
        CancelMovement();
    }
    engine::UIDragging::ConstrainTargetToBounds(*panel, *target, mBounds);
}

void UIDraggableButton::SetSymmetric() {
    if (UIDraggableButton* partner = mySymmetric.Get(); partner != nullptr && SymmetricOn()) {
        partner->ChangeSymmetric();
    }
}

// Here the partner is the button that was changed and this one is the copy, so the two must name
// each other; a one-way link does nothing. It does not call SetSymmetric, which would send the
// change back and forth without end.
void UIDraggableButton::ChangeSymmetric() {
    UIDraggableButton* partner = mySymmetric.Get();
    engine::UIWidget* own = UIControlSchemeButton::Widget();
    const engine::UIWidget* other = partner != nullptr ? partner->UIControlSchemeButton::Widget() : nullptr;
    if (own == nullptr || other == nullptr) {
        return;
    }
    own->SetDimensions(other->Width(), other->Height());
    if (SymmetricOn()) {
        const engine::Vector3 mirrored = partner->GetTransform().LocalPosition();
        // Mirrors across the parent's vertical axis: a partner at (-120, 40) puts this button at
        // (120, 40).
        GetTransform().SetLocalPosition({-mirrored.x, mirrored.y, 1.0f});
    }
    // The copy receives no drag end of its own, so it records itself at each mirrored step.
    AssignMap();
}

void UIDraggableButton::OnDragEnd() {
    AssignMap();
    if (menu != nullptr) {
        menu->SetSaved(false);
    }
}

void UIDraggableButton::Resize() {
    // The size has just changed, so the bounds from the press no longer fit and are measured again
    // before clamping.
    UpdateBounds();
    Clamp();
    SetSymmetric();
}

} // namespace Module::UI
