/*
 * Looks up a track's materials and meshes by asset name through one shared template, which asks
 * whether the content has the name before loading it and gives null otherwise.
 */
#include "cars/track/TrackAssets.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/resources/Content.h"
#include "engine/resources/Resources.h"

#include <set>

namespace Module::Cars {

namespace {

template <typename Asset> Asset* Named(const std::string& name, const char* kind) {
    if (name.empty()) {
        return nullptr;
    }
    if (engine::Content::FindAsset(name)) {
        if (Asset* asset = engine::Resources::Load<Asset>(name)) {
            return asset;
        }
    }
    // A static in a template exists once per asset type, so a name missing both as a material and
    // as a mesh is reported once for each.
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(name).second) {
        engine::Log::Warning("A track names a missing {} '{}'; what uses it is drawn plain or left out", kind, name);
    }
    return nullptr;
}

} // namespace

engine::Material* TrackMaterial(const std::string& name) {
    return Named<engine::Material>(name, "material");
}

engine::Mesh* TrackMesh(const std::string& name) {
    return Named<engine::Mesh>(name, "mesh");
}

} // namespace Module::Cars
