/*
 * Turns a JSON field into a bit mask, accepting an integer as it stands or combining one bit per
 * layer name.
 */
#include "foundation/utils/LayerMaskData.h"

#include "engine/core/Json.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"

#include <string>

namespace OstrelLib::Utils {

int ReadLayerMask(const engine::Json& data, const char* key, int fallback) {
    if (!data.is_object() || !data.contains(key)) {
        return fallback;
    }
    const engine::Json& value = data[key];
    if (value.is_number_integer()) {
        return value.get<int>();
    }
    if (!value.is_array()) {
        engine::Log::Warning("Layer mask '{}' is neither a list of layer names nor a number; keeping the default", key);
        return fallback;
    }
    // Starts from no layers, not from the fallback: an empty list, or one with only unknown names,
    // yields Nothing. Layers 3 and 5 give 8 | 32 = 40.
    int mask = engine::LayerMask::Nothing;
    for (const engine::Json& name : value) {
        // An entry that is not a string takes the same path as an unknown name.
        const int layer = name.is_string() ? engine::LayerMask::NameToLayer(name.get<std::string>()) : -1;
        if (layer < 0) {
            engine::Log::Warning("Layer mask '{}' names an unknown layer {}; skipped", key, name.dump());
            continue;
        }
        mask |= engine::LayerMask::Bit(layer);
    }
    return mask;
}

} // namespace OstrelLib::Utils
