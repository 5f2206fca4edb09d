#pragma once

#include "engine/core/JsonFwd.h"

namespace OstrelLib::Utils {

// A layer mask in scene or prefab data: a list of layer names, or the mask as a number. Unknown names are logged
// and skipped; a missing or malformed field keeps the fallback.
int ReadLayerMask(const engine::Json& data, const char* key, int fallback);

} // namespace OstrelLib::Utils
