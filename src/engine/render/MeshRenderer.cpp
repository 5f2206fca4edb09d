/*
 * Reads the filter's mesh anew at each call; null without a MeshFilter or a mesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

const Mesh* MeshRenderer::DrawnMesh() const {
    const auto* filter = GetSceneObject().GetComponent<MeshFilter>();
    return filter ? filter->SharedMesh() : nullptr;
}

} // namespace engine
