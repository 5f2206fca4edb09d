#pragma once

#include "engine/core/Component.h"
#include "engine/render/MeshReference.h"

namespace engine {

// Holds the mesh its object shows. Data: {"mesh": "<asset name>" or inline mesh data}.
class MeshFilter : public Component {
public:
    Mesh* SharedMesh() const { return mesh.Shared(); }
    void SetSharedMesh(Mesh* value) { mesh.SetShared(value); }
    // The object's own mesh instance (see MeshReference::Instance).
    Mesh* GetMesh() { return mesh.Instance(); }

    void Deserialize(const Json& data) override;

private:
    MeshReference mesh;
};

} // namespace engine
