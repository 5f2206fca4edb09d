#pragma once

#include "engine/render/MeshReference.h"
#include "engine/render/Renderer.h"

namespace engine {

// A renderer with its own mesh (a car body). Bones are the drawing back end's business; headless it draws the mesh
// as it is. Data: {"mesh": "<asset name>" or inline mesh data, "materials": [...]}.
class SkinnedMeshRenderer : public Renderer {
public:
    Mesh* SharedMesh() const { return mesh.Shared(); }
    void SetSharedMesh(Mesh* value) { mesh.SetShared(value); }

    void Deserialize(const Json& data) override;

protected:
    const Mesh* DrawnMesh() const override { return mesh.Shared(); }

private:
    MeshReference mesh;
};

} // namespace engine
