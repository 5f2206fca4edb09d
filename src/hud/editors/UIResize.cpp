/*
 * Resizes the draggable button above the handle by the distance the touch has moved since the drag
 * began. OnDragStart stores the plane, the first hit and the button's place and size. OnDrag
 * returns to these before it applies the whole movement, so rounding and limits from one event do
 * not add up in the next.
 */
#include "hud/editors/UIResize.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIDragging.h"
#include "engine/ui/UIWidget.h"
#include "hud/editors/IDraggable.h"
#include "hud/editors/IEditLayoutMenu.h"

namespace Module::UI {

void UIResize::Deserialize(const engine::Json& data) {
    const int value = engine::JsonValue(data, "pivot", static_cast<int>(pivot));
    // A pivot outside the enum's range is ignored and the current one kept.
    if (value >= 0 && value <= static_cast<int>(engine::UIPivot::BottomRight)) {
        pivot = static_cast<engine::UIPivot>(value);
    }
    updateAnchors = engine::JsonValue(data, "updateAnchors", updateAnchors);
}

void UIResize::OnCreate() {
    button = GetSceneObject().FindInParents<IDraggable>(true);
    // Without a draggable ancestor the target stays null, and both drag handlers return early.
    target = button != nullptr ? button->Widget() : nullptr;
    menu = GetSceneObject().FindInParents<IEditLayoutMenu>(true);
}

bool UIResize::TouchHit(engine::Vector3& hit) const {
    const engine::UICamera::Touch* touch = engine::UICamera::CurrentTouch();
    return touch != nullptr && engine::UIDragging::PlaneHit(GetSceneObject(), mPlane, touch->position, hit);
}

void UIResize::OnDragStart() {
    engine::UIWidget* widget = target.Get();
    if (widget == nullptr) {
        return;
    }
    const std::array<engine::Vector3, 4> corners = widget->WorldCorners();
    // Three corners of the widget define the plane, so the movement is measured on the button's
    // own face even when it is tilted.
    mPlane = engine::Plane(corners[0], corners[1], corners[3]);
    engine::Vector3 hit;
    if (TouchHit(hit)) {
        mRayPos = hit;
        mLocalPos = widget->GetTransform().LocalPosition();
        mWidth = widget->Width();
        mHeight = widget->Height();
    }
}

void UIResize::OnDrag(engine::Vector2 delta) {
    (void)delta;
    engine::UIWidget* widget = target.Get();
    engine::Vector3 hit;
    if (widget == nullptr || button == nullptr || !TouchHit(hit)) {
        return;
    }
    engine::Transform& transform = widget->GetTransform();
    transform.SetLocalPosition(mLocalPos);
    widget->SetDimensions(mWidth, mHeight);
    // The widget is moved for a moment to let the transform convert world distance to local units:
    // under a parent scaled by 2, a world step of 40 reads as 20. The inverse rotation then lines
    // the step up with the widget's own edges, and the place is put back before resizing.
    transform.SetPosition(transform.Position() + (hit - mRayPos));
    const engine::Vector3 local =
        engine::Quaternion::Inverse(transform.LocalRotation()) * (transform.LocalPosition() - mLocalPos);
    transform.SetLocalPosition(mLocalPos);
    engine::UIDragging::ResizeByDelta(*widget, pivot, {local.x, local.y}, button->MinWidth(), button->MinHeight(),
                                      button->MaxWidth(), button->MaxHeight());
    // Must follow the resize, because the button measures its bounds from the new size, clamps
    // itself and updates its mirror partner.
    button->Resize();
    if (updateAnchors) {
        widget->GetSceneObject().BroadcastMessage("UpdateAnchors", engine::SendMessageOptions::DontRequireReceiver);
    }
}

void UIResize::OnDragEnd() {
    if (button != nullptr) {
        button->AssignMap();
    }
    if (menu != nullptr) {
        menu->SetSaved(false);
    }
}

} // namespace Module::UI
