/*
 * Loads the component's mesh reference, which goes by "MeshFilter" in warnings.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Json.h"

namespace engine {

void MeshFilter::Deserialize(const Json& data) {
    mesh.Deserialize(data, "MeshFilter");
}

} // namespace engine
