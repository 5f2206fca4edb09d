#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <string>

namespace Module::UI {

// A finish panel's child object named by its path; null when the template has none.
inline engine::SceneObject* PartObject(const engine::SceneObject& owner, const std::string& path) {
    engine::Transform* child = owner.GetTransform().Find(path);
    return child != nullptr ? &child->GetSceneObject() : nullptr;
}

} // namespace Module::UI
