#pragma once

#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

// The mesh a component shows: a shared one (an asset, or another component's) or the component's own instance.
class MeshReference {
public:
    Mesh* Shared() const { return shared.Get(); }
    void SetShared(Mesh* mesh) { shared = mesh; }
    // The component's own copy of the shared mesh (an empty mesh when there is none), made on first use; from then
    // on it is also the shared mesh, so edits to it show.
    Mesh* Instance();

    // "mesh": the name of a mesh asset, or inline mesh data that the component then owns.
    void Deserialize(const Json& data, const std::string& owner);

private:
    Ref<Mesh> shared;
    std::unique_ptr<Mesh> owned;
};

} // namespace engine
