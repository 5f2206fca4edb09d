#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

std::optional<Bounds> MeshRenderer::LocalBounds() const {
    const auto* filter = GetSceneObject().GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
    return mesh ? std::optional<Bounds>(mesh->GetBounds()) : std::nullopt;
}

} // namespace engine
