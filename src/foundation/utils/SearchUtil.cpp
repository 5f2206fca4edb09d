/*
 * Walks a transform tree for the first object whose name matches and stops there. The object
 * lookup reuses the transform lookup, and the header's typed version builds on the object lookup,
 * so all three share one search order.
 */
#include "foundation/utils/SearchUtil.h"

#include <algorithm>
#include <cctype>

namespace OstrelLib::Utils {

namespace {

bool NamesMatch(std::string_view name, std::string_view searchName, bool caseSens) {
    if (caseSens) {
        return name == searchName;
    }
    // Passing both ends makes names of different length unequal. Comparison goes byte by byte, and
    // the cast is needed because tolower is undefined for negative char values.
    return std::equal(name.begin(), name.end(), searchName.begin(), searchName.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

engine::Transform* SearchUtil::FindRecursive(engine::Transform* searchIn, std::string_view searchName, bool caseSens) {
    // Covers a null or dead starting node as well as each child reached by the recursion.
    if (!engine::IsAlive(searchIn)) {
        return nullptr;
    }
    if (NamesMatch(searchIn->GetSceneObject().Name(), searchName, caseSens)) {
        return searchIn;
    }
    for (engine::Transform* child : searchIn->Children()) {
        // A match anywhere below this child wins over its later siblings, even if they lie nearer
        // the root.
        if (engine::Transform* found = FindRecursive(child, searchName, caseSens)) {
            return found;
        }
    }
    return nullptr;
}

engine::SceneObject* SearchUtil::FindGORecursive(engine::Transform* searchIn, std::string_view searchName,
                                                 bool caseSens) {
    engine::Transform* found = FindRecursive(searchIn, searchName, caseSens);
    return found ? &found->GetSceneObject() : nullptr;
}

} // namespace OstrelLib::Utils
