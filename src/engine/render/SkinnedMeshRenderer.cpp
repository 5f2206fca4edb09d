/*
 * Reads the base renderer's fields first, then the mesh from the same JSON.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Json.h"

namespace engine {

void SkinnedMeshRenderer::Deserialize(const Json& data) {
    Renderer::Deserialize(data);
    mesh.Deserialize(data, "SkinnedMeshRenderer");
}

} // namespace engine
