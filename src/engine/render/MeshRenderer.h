#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Draws the mesh of the MeshFilter on its object.
class MeshRenderer : public Renderer {
protected:
    const Mesh* DrawnMesh() const override;
};

} // namespace engine
