#pragma once

#include "ui/widgets/TemplatePart.h"

#include <string>

namespace Module::UI {

// A part a template may name by path; none when it names no path.
template <typename T> T* FindOptionalPart(const engine::SceneObject& owner, const std::string& path) {
    return path.empty() ? nullptr : FindTemplatePart<T>(owner, path);
}

} // namespace Module::UI
