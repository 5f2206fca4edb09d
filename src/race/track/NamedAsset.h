#pragma once

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/resources/Resources.h"

#include <string>

namespace Module::Core {

// The asset a data field names; none when the field is missing or empty, and none with a warning when no asset of
// that name exists, so a mistyped name is seen rather than silently dropped.
template <typename T> engine::Ref<T> ReadNamedAsset(const engine::Json& data, const char* key) {
    const std::string name = engine::JsonValue(data, key, std::string());
    if (name.empty()) {
        return nullptr;
    }
    T* asset = engine::Resources::Load<T>(name);
    if (!asset) {
        engine::Log::Warning("The field '{}' names the asset '{}', which does not exist; none is used", key, name);
    }
    return asset;
}

} // namespace Module::Core
