/*
 * Implements a component's links to its owner and to ObjectSystem: its enabled state and its
 * destruction token.
 */
#include "engine/core/Component.h"

#include "engine/core/ObjectSystem.h"
#include "engine/core/SceneObject.h"

namespace engine {

Component::~Component() = default;

// Needs `owner`, which GameObject::Attach sets, so a component's constructor must not call this.
Transform& Component::GetTransform() const {
    return owner->GetTransform();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    enabled = value;
    ObjectSystem::RefreshComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled && owner->ActiveInHierarchy() && IsAlive();
}

CancellationToken Component::GetCancellationTokenOnDestroy() {
    if (!destroySource) {
        destroySource = std::make_unique<CancellationTokenSource>();
        // The source is made on first request; one requested after destruction starts out
        // cancelled.
        if (!IsAlive()) {
            destroySource->Cancel();
        }
    }
    return destroySource->Token();
}

} // namespace engine
