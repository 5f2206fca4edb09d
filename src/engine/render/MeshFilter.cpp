#include "engine/render/MeshFilter.h"

namespace engine {

void MeshFilter::Deserialize(const Json& data) {
    mesh.Deserialize(data, "MeshFilter");
}

} // namespace engine
