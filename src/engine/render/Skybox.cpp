/*
 * Resolves the skybox's material by asset name while its data is read.
 */
#include "engine/render/Skybox.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

void Skybox::Deserialize(const Json& data) {
    const std::string name = JsonValue<std::string>(data, "material", "");
    // An empty name keeps the current material; an unknown one leaves null.
    if (!name.empty()) {
        material = Resources::Load<Material>(name);
        if (!material) {
            Log::Warning("A skybox names a missing material '{}'", name);
        }
    }
}

} // namespace engine
