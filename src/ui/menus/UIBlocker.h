#pragma once

#include "engine/ui/UIWidget.h"

namespace engine {
class UICollider;
}

namespace Module::UI {

// An invisible widget over a whole menu: while its collider is enabled it takes every touch aimed at the menu's
// widgets, so the menu cannot be used.
class UIBlocker : public engine::UIWidget {
public:
    static constexpr const char* TypeName = "UIBlocker";

    // Stretches the widget over the rectangle on the given object.
    void AnchorTo(engine::SceneObject* target);
    // Blocks (false) or lets touches through (true).
    void SetInteractable(bool interactable);
    // True when no collider blocks.
    bool IsInteractable() const;

    engine::UICollider* Collider() const { return col.Get(); }
    engine::SceneObject* Anchor() const { return anchor.Get(); }

private:
    void Init();

    mutable engine::Ref<engine::UICollider> col;
    bool inited = false;
    engine::Ref<engine::SceneObject> anchor;
};

} // namespace Module::UI
