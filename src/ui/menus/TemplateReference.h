#pragma once

#include "engine/core/JsonFwd.h"

namespace engine {
class Prefab;
}

namespace Module::UI {

// The template an asset field names; null (with a warning) when the name is given but no such template exists.
engine::Prefab* LoadTemplate(const engine::Json& data, const char* key);

} // namespace Module::UI
