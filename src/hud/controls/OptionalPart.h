#pragma once

#include "engine/core/SceneObject.h"
#include "ui/widgets/TemplatePart.h"

#include <string>

namespace Module::UI {

// A part a template may name by path ("." names the owner itself); none when it names no path.
template <typename T> T* FindOptionalPart(const engine::SceneObject& owner, const std::string& path) {
    if (path == ".") {
        return owner.GetComponent<T>();
    }
    return path.empty() ? nullptr : FindTemplatePart<T>(owner, path);
}

} // namespace Module::UI
