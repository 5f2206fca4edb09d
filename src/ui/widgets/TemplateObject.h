#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <string>

namespace Module::UI {

// An object field that a template names by the path of a child object; null for none or an empty path.
inline engine::SceneObject* FindTemplateObject(const engine::SceneObject& owner, const std::string& path) {
    engine::Transform* child = path.empty() ? nullptr : owner.GetTransform().Find(path);
    return child != nullptr ? &child->GetSceneObject() : nullptr;
}

} // namespace Module::UI
