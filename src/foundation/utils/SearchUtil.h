#pragma once

#include "engine/core/SceneObject.h"

#include <string_view>
#include <type_traits>
#include <vector>

namespace OstrelLib::Utils {

// Finding objects in the scene hierarchy by name or tag.
class SearchUtil {
public:
    // Depth-first, the node itself first, then each child in order; inactive objects are searched too. Without
    // caseSens the names are compared in lower case.
    static engine::Transform* FindRecursive(engine::Transform* searchIn, std::string_view searchName, bool caseSens);
    template <typename T>
    static T* FindRecursive(engine::Transform* searchIn, std::string_view searchName, bool caseSens) {
        return ComponentOf<T>(FindGORecursive(searchIn, searchName, caseSens));
    }
    static engine::SceneObject* FindGORecursive(engine::Transform* searchIn, std::string_view searchName,
                                                bool caseSens);

    // The first active object with the tag (T may be engine::SceneObject itself); null for an empty tag.
    template <typename T> static T* FindWithTag(std::string_view tag) {
        return tag.empty() ? nullptr : ComponentOf<T>(engine::SceneObject::FindWithTag(tag));
    }
    // One entry per active object with the tag, null where an object lacks T; empty for an empty tag.
    template <typename T> static std::vector<T*> FindWithTagAll(std::string_view tag) {
        std::vector<T*> found;
        if (tag.empty()) {
            return found;
        }
        for (engine::SceneObject* object : engine::SceneObject::FindSceneObjectsWithTag(tag)) {
            found.push_back(ComponentOf<T>(object));
        }
        return found;
    }

private:
    template <typename T> static T* ComponentOf(engine::SceneObject* object) {
        if constexpr (std::is_same_v<T, engine::SceneObject>) {
            return object;
        } else {
            return object ? object->GetComponent<T>() : nullptr;
        }
    }
};

} // namespace OstrelLib::Utils
