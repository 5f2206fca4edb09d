#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

void SkinnedMeshRenderer::Deserialize(const Json& data) {
    Renderer::Deserialize(data);
    mesh.Deserialize(data, "SkinnedMeshRenderer");
}

} // namespace engine
