/*
 * Wraps instantiation, hides children in bulk and answers whether an object or component is
 * active. The typed Create in the header first instantiates a template, then overwrites the local
 * scale with the one found here in the template data. That lookup follows the chain of nested
 * templates until one states a scale. Null or dead pointers are accepted by the hiding and
 * activity methods, which then do nothing or return false.
 */
#include "foundation/utils/HierarchyUtil.h"

#include "engine/core/Json.h"

#include <vector>

namespace OstrelLib::Utils {

namespace {

// Templates may nest other templates; this bounds a chain that names itself.
constexpr int MaxNesting = 16;

// The "scale" of template data, or of the template it builds on, as the engine reads it.
engine::Vector3 ScaleOf(const engine::Json& data, int depth) {
    // The outermost valid scale wins. One that is not exactly three numbers counts as absent, and
    // the search moves on to the nested template.
    if (auto it = data.find("scale"); it != data.end() && it->is_array() && it->size() == 3 && (*it)[0].is_number() &&
                                      (*it)[1].is_number() && (*it)[2].is_number()) {
        return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    }
    const std::string nested = engine::JsonValue<std::string>(data, "prefab", "");
    // No nested name, a failed load or the nesting limit all end the search with a scale of one,
    // so a template that names itself still terminates.
    const engine::Prefab* base = nested.empty() || depth >= MaxNesting ? nullptr : engine::Prefab::Load(nested);
    return base ? ScaleOf(base->Data(), depth + 1) : engine::Vector3::One();
}

} // namespace

engine::SceneObject& HierarchyUtil::Create(const engine::Prefab& prefab, engine::Transform* parent, bool inWorldSpace) {
    return engine::Instantiate(prefab, parent, inWorldSpace);
}

void HierarchyUtil::HideChildren(engine::Transform* parent, bool all) {
    if (!engine::IsAlive(parent)) {
        return;
    }
    // Objects are collected first and deactivated afterwards, so the hierarchy does not change
    // under the walk that reads it.
    std::vector<engine::SceneObject*> shown;
    // With all, descendants are switched off individually, so reactivating a child later does not
    // bring them back; otherwise they keep their own flags.
    if (all) {
        for (engine::Transform* child : parent->Children()) {
            child->GetSceneObject().VisitDepthFirst(false, [&](const engine::SceneObject& object) {
                shown.push_back(const_cast<engine::SceneObject*>(&object));
            });
        }
    } else {
        for (engine::Transform* child : parent->Children()) {
            if (child->GetSceneObject().ActiveSelf()) {
                shown.push_back(&child->GetSceneObject());
            }
        }
    }
    for (engine::SceneObject* object : shown) {
        object->SetActive(false);
    }
}

bool HierarchyUtil::GetActive(const engine::Component* mb) {
    return engine::IsAlive(mb) && mb->IsEnabled() && mb->GetSceneObject().ActiveInHierarchy();
}

bool HierarchyUtil::GetActive(const engine::SceneObject* go) {
    return engine::IsAlive(go) && go->ActiveInHierarchy();
}

engine::Vector3 HierarchyUtil::TemplateScale(const engine::Prefab& prefab) {
    return ScaleOf(prefab.Data(), 0);
}

} // namespace OstrelLib::Utils
