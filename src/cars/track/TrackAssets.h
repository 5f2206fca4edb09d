#pragma once

#include <string>

namespace engine {
class Material;
class Mesh;
} // namespace engine

namespace Module::Cars {

// The materials and meshes a track's content names. A name that is not there is logged once and gives null, so the
// object is drawn plain or left out.
engine::Material* TrackMaterial(const std::string& name);
engine::Mesh* TrackMesh(const std::string& name);

} // namespace Module::Cars
