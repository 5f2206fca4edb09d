/*
 * Finds the mesh a component shows, by asset name or from inline data, and makes the component's
 * own mesh, which `owned` keeps alive and `shared` points to.
 */
#include "engine/render/MeshReference.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

Mesh* MeshReference::Instance() {
    // An owned mesh counts only while it is the one shown: after SetShared to another mesh, the
    // next call copies that one and frees the old copy.
    if (!owned || shared.Get() != owned.get()) {
        owned = shared ? std::make_unique<Mesh>(*shared) : std::make_unique<Mesh>();
        shared = owned.get();
    }
    return owned.get();
}

void MeshReference::Deserialize(const Json& data, const std::string& owner) {
    auto field = data.is_object() ? data.find("mesh") : data.end();
    if (!data.is_object() || field == data.end()) {
        return;
    }
    if (field->is_string()) {
        shared = Resources::Load<Mesh>(field->get<std::string>());
        if (!shared) {
            Log::Warning("'{}' names a missing mesh '{}'", owner, field->get<std::string>());
        }
        return;
    }
    auto inline_ = std::make_unique<Mesh>();
    inline_->SetName(owner);
    if (!inline_->Deserialize(*field)) {
        Log::Warning("'{}' has unusable mesh data; no mesh", owner);
        return;
    }
    owned = std::move(inline_);
    shared = owned.get();
}

} // namespace engine
