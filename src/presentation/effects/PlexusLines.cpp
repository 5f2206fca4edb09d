/*
 * Holds the template loading, line creation and hiding of surplus lines that both plexus
 * components share; the pools themselves belong to the callers.
 */
#include "presentation/effects/PlexusLines.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"

#include <algorithm>

namespace Module::Presentation {

engine::Prefab* ReadLineTemplate(const engine::Json& data, const char* key, engine::Prefab* fallback) {
    const std::string name = engine::JsonValue(data, key, std::string());
    return name.empty() ? fallback : engine::Prefab::Load(name);
}

engine::LineRenderer* MakeLine(const engine::Prefab* lineTemplate, engine::Transform* parent) {
    // A missing template yields null without a log entry; only a template lacking the renderer is
    // reported.
    if (!lineTemplate) {
        return nullptr;
    }
    engine::SceneObject& made = engine::Instantiate(*lineTemplate, parent);
    auto* line = made.GetComponent<engine::LineRenderer>();
    if (!line) {
        engine::Log::Error("The plexus line template {} has no LineRenderer", lineTemplate->Name());
    }
    return line;
}

void DisableFrom(const std::vector<engine::Ref<engine::LineRenderer>>& pool, int index) {
    // Clamped before the cast, since -1 as an unsigned size would be huge and nothing would be
    // hidden.
    for (std::size_t i = static_cast<std::size_t>(std::max(index, 0)); i < pool.size(); ++i) {
        // Entries can be null, as callers also pool MakeLine's failures.
        if (engine::LineRenderer* line = pool[i].Get()) {
            line->SetEnabled(false);
        }
    }
}

} // namespace Module::Presentation
