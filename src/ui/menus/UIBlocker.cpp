/*
 * Blocks a menu by enabling a collider on the widget's own object. The first SetInteractable runs
 * Init, which finds or adds that collider and, when no anchor was set, stretches the widget over
 * the menu found among its parents.
 */
#include "ui/menus/UIBlocker.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UICollider.h"
#include "ui/menus/Menu.h"

namespace Module::UI {

void UIBlocker::Init() {
    engine::SceneObject& self = GetSceneObject();
    engine::UICollider* existing = self.GetComponent<engine::UICollider>();
    col = existing ? existing : &self.AddComponent<engine::UICollider>();
    if (!anchor) {
        if (const Menu* menu = self.FindInParents<Menu>(true)) {
            AnchorTo(&menu->GetSceneObject());
        }
    }
    inited = true;
}

void UIBlocker::AnchorTo(engine::SceneObject* target) {
    anchor = target;
    engine::UIRect* rect = target ? target->GetComponent<engine::UIRect>() : nullptr;
    SetAnchor(rect, 0.0f, 0.0f, 0.0f, 0.0f);
}

void UIBlocker::SetInteractable(bool interactable) {
    if (!inited) {
        Init();
    }
    if (engine::UICollider* collider = col.Get()) {
        // Inverted, because the enabled collider is what blocks: SetInteractable(false) enables
        // it.
        collider->SetEnabled(!interactable);
    }
}

bool UIBlocker::IsInteractable() const {
    // Only looks the collider up and never adds one; without one the answer is true.
    if (!col) {
        col = GetSceneObject().GetComponent<engine::UICollider>();
    }
    const engine::UICollider* collider = col.Get();
    return collider == nullptr || !collider->IsEnabled();
}

} // namespace Module::UI
