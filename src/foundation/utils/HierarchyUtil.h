#pragma once

#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"

namespace OstrelLib::Utils {

// Creating and hiding scene objects.
class HierarchyUtil {
public:
    // A new instance of the template under parent (at the scene root without one): with inWorldSpace it keeps the
    // template's pose as a world pose, else as a local one.
    static engine::SceneObject& Create(const engine::Prefab& prefab, engine::Transform* parent,
                                       bool inWorldSpace = false);
    // The same with the template's own local scale, and the instance's component T (added when it has none).
    template <typename T>
    static T& Create(const engine::Prefab& prefab, engine::Transform* parent, bool inWorldSpace = false) {
        engine::SceneObject& instance = Create(prefab, parent, inWorldSpace);
        instance.GetTransform().SetLocalScale(TemplateScale(prefab));
        return instance.GetOrAddComponent<T>();
    }

    // Deactivates what is active below parent: every active descendant with all, else the direct children.
    static void HideChildren(engine::Transform* parent, bool all);

    static bool GetActive(const engine::Component* mb);
    static bool GetActive(const engine::SceneObject* go);

private:
    static engine::Vector3 TemplateScale(const engine::Prefab& prefab);
};

} // namespace OstrelLib::Utils
