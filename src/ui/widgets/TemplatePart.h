#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <string>

namespace Module::UI {

// A component field that a template names by the path of a child object ("Badge/Icon"); with no path, the first
// such component on the object or below it. Null when the template has none.
template <typename T> T* FindTemplatePart(const engine::SceneObject& owner, const std::string& path) {
    if (path.empty()) {
        return owner.FindInChildren<T>(true);
    }
    engine::Transform* child = owner.GetTransform().Find(path);
    return child != nullptr ? child->GetSceneObject().GetComponent<T>() : nullptr;
}

// Shows or hides a template part; one the template lacks is left alone.
inline void SetShown(engine::SceneObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}
inline void SetShown(engine::Component* part, bool shown) {
    if (part != nullptr) {
        part->GetSceneObject().SetActive(shown);
    }
}

} // namespace Module::UI
