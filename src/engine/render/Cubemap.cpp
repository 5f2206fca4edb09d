/*
 * Takes a cubemap's six face paths from its data after the base texture's fields; a list of any
 * other length only logs a warning and the load still succeeds.
 */
#include "engine/render/Cubemap.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {

bool Cubemap::Deserialize(const Json& data) {
    if (!Texture::Deserialize(data)) {
        return false;
    }
    auto listed = JsonValue<std::vector<std::string>>(data, "faces", {});
    if (data.contains("faces") && listed.size() != FaceCount) {
        Log::Warning("Cubemap '{}': \"faces\" needs {} image paths; the faces stay empty", Name(), FaceCount);
        return true;
    }
    for (std::size_t i = 0; i < listed.size(); ++i) {
        faces[i] = std::move(listed[i]);
    }
    MarkChanged();
    return true;
}

} // namespace engine
