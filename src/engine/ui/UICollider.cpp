/*
 * Tells the UI camera where a touchable object lies, how deep it is and whether a panel hides it.
 * Enabled colliders enter a shared list that UICamera::Raycast walks, testing area and visibility
 * before it compares depths. A widget on the same object overrides both the collider's own
 * rectangle and the depth taken from its children.
 */
#include "engine/ui/UICollider.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/render/JsonVectors.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<UICollider*>& Colliders() {
    static std::vector<UICollider*> colliders;
    return colliders;
}

} // namespace

UIWidget* UICollider::Widget() const {
    return GetSceneObject().GetComponent<UIWidget>();
}

bool UICollider::ContainsWorldPoint(const Vector3& world) const {
    if (const UIWidget* widget = Widget()) {
        return widget->ContainsWorldPoint(world);
    }
    const Vector3 local = GetTransform().InverseTransformPoint(world);
    // Tested in the object's local space with the edges included: a centre x of 10 and a width of
    // 100 accept x from -40 to 60.
    return local.x >= center.x - size.x * 0.5f && local.x <= center.x + size.x * 0.5f &&
           local.y >= center.y - size.y * 0.5f && local.y <= center.y + size.y * 0.5f;
}

int UICollider::PanelDepth() const {
    const UIPanel* panel = GetSceneObject().FindInParents<UIPanel>(true);
    return panel ? panel->Depth() : 0;
}

int UICollider::WidgetDepth() const {
    if (const UIWidget* widget = Widget()) {
        return widget->Depth();
    }
    // A bare collider takes the depth of the topmost widget below it, as it covers them.
    int depth = 0;
    // The flag lets negative depths count: widgets at -5 and -3 give -3, where a plain maximum
    // starting from 0 would give 0.
    bool found = false;
    for (const UIWidget* widget : GetSceneObject().FindAllInChildren<UIWidget>()) {
        depth = found ? std::max(depth, widget->Depth()) : widget->Depth();
        found = true;
    }
    return depth;
}

bool UICollider::IsVisibleAt(const Vector3& world) const {
    // The nearest panel's clip already holds every enclosing panel's clip, and its alpha theirs.
    const UIPanel* panel = GetSceneObject().FindInParents<UIPanel>(true);
    return !panel || (panel->IsVisible(world) && panel->FinalAlpha() > 0.0f);
}

const std::vector<UICollider*>& UICollider::Enabled() {
    return Colliders();
}

void UICollider::OnEnable() {
    Colliders().push_back(this);
}

void UICollider::OnDisable() {
    std::erase(Colliders(), this);
}

void UICollider::Deserialize(const Json& data) {
    if (auto it = data.find("center"); data.is_object() && it != data.end()) {
        // A missing or unreadable value keeps the current one.
        center = JsonToVector2(*it).value_or(center);
    }
    if (auto it = data.find("size"); data.is_object() && it != data.end()) {
        size = JsonToVector2(*it).value_or(size);
    }
}

} // namespace engine
