#pragma once

#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <vector>

namespace engine {
class LineRenderer;
class Prefab;
class Transform;
} // namespace engine

namespace Module::Presentation {

// The line template named at the key, or the one given when the key is missing or empty.
engine::Prefab* ReadLineTemplate(const engine::Json& data, const char* key, engine::Prefab* fallback);
// A new line of a plexus from its template, under the parent; null (logged) when the template has no LineRenderer.
engine::LineRenderer* MakeLine(const engine::Prefab* lineTemplate, engine::Transform* parent);
// Disables the pooled lines from the index on: a refresh that needed fewer lines than the last hides the rest.
void DisableFrom(const std::vector<engine::Ref<engine::LineRenderer>>& pool, int index);

} // namespace Module::Presentation
