#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

void SkinnedMeshRenderer::Deserialize(const Json& data) {
    Renderer::Deserialize(data);
    mesh.Deserialize(data, "SkinnedMeshRenderer");
}

std::optional<Bounds> SkinnedMeshRenderer::LocalBounds() const {
    const Mesh* shared = mesh.Shared();
    return shared ? std::optional<Bounds>(shared->GetBounds()) : std::nullopt;
}

} // namespace engine
