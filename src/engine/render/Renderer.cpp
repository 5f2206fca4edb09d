/*
 * Holds a renderer's materials and supplies the culling box and mesh draw items that RenderSystem
 * asks for. Enabling registers it with RenderSystem and disabling withdraws it. Subclasses change
 * what is drawn through DrawnMesh, LocalBounds and AddDrawItems, while BoundsAt turns the local
 * box into a world one. The materials list is what gets drawn; instances owns the private copies
 * that InstanceAt puts into it.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"

#include <algorithm>

namespace engine {

Renderer::~Renderer() = default;

void Renderer::OnEnable() {
    RenderSystem::Register(*this);
}

void Renderer::OnDisable() {
    RenderSystem::Unregister(*this);
}

bool Renderer::IsVisible() const {
    if (!IsActiveAndEnabled()) {
        return false;
    }
    // The frame number can be ahead while a frame is being built: PassFor stamps the renderer
    // before RenderFrame records the frame.
    return !RenderSystem::HasDrawnAnyCamera() || lastDrawnFrame >= RenderSystem::LastDrawnFrame();
}

std::optional<Bounds> Renderer::LocalBounds() const {
    const Mesh* mesh = DrawnMesh();
    return mesh ? std::optional<Bounds>(mesh->GetBounds()) : std::nullopt;
}

void Renderer::AddDrawItems(CameraPass& pass, const Matrix4x4& localToWorld) const {
    const Mesh* mesh = DrawnMesh();
    if (!mesh || mesh->VertexCount() == 0) {
        return;
    }
    for (const auto& material : materials) {
        if (const Material* live = material.Get()) {
            pass.meshes.push_back({mesh, live, localToWorld, 0, GetInstanceID()});
        }
    }
}

Bounds Renderer::GetBounds() const {
    PayOwedPlacement();
    return BoundsAt(GetTransform().LocalToWorldMatrix());
}

void Renderer::PayOwedPlacement() const {
    if (owedPlacement) {
        // Taken out and cleared before it runs, so work that asks for the bounds does not call
        // itself again, and a placement owed by the work itself is not wiped afterwards.
        const std::function<void()> work = std::move(owedPlacement);
        owedPlacement = nullptr;
        work();
    }
}

Bounds Renderer::BoundsAt(const Matrix4x4& localToWorld) const {
    auto local = LocalBounds();
    if (!local) {
        return Bounds(localToWorld.MultiplyPoint3x4(Vector3::Zero()), Vector3::Zero());
    }
    const Vector3 min = local->Min();
    const Vector3 max = local->Max();
    Bounds world(localToWorld.MultiplyPoint3x4(min), Vector3::Zero());
    // All eight corners are needed because a rotation can make any of them the outermost. The bits
    // pick the axes: corner 5 (binary 101) is max x, min y, max z; corner 0 is the starting point
    // above.
    for (int corner = 1; corner < 8; ++corner) {
        world.Encapsulate(localToWorld.MultiplyPoint3x4(
            {(corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z}));
    }
    return world;
}

std::vector<Material*> Renderer::SharedMaterials() const {
    std::vector<Material*> result;
    result.reserve(materials.size());
    for (const auto& material : materials) {
        result.push_back(material.Get());
    }
    return result;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& values) {
    materials.assign(values.begin(), values.end());
}

Material* Renderer::SharedMaterial() const {
    return materials.empty() ? nullptr : materials.front().Get();
}

void Renderer::SetSharedMaterial(Material* value) {
    if (materials.empty()) {
        materials.emplace_back(value);
    } else {
        materials.front() = value;
    }
}

Material* Renderer::InstanceAt(std::size_t index) {
    Material* shared = materials[index].Get();
    if (!shared) {
        return nullptr;
    }
    const bool ownsIt = std::any_of(instances.begin(), instances.end(),
                                    [&](const std::unique_ptr<Material>& owned) { return owned.get() == shared; });
    if (ownsIt) {
        return shared;
    }
    // The shared material stays untouched; only this slot points to the copy. Two slots naming the
    // same material get a copy each, since the second still holds the original when its turn
    // comes.
    auto& copy = instances.emplace_back(std::make_unique<Material>(*shared));
    copy->SetName(shared->Name() + " (Instance)");
    materials[index] = copy.get();
    return copy.get();
}

Material* Renderer::GetMaterial() {
    return materials.empty() ? nullptr : InstanceAt(0);
}

std::vector<Material*> Renderer::GetMaterials() {
    std::vector<Material*> result;
    for (std::size_t i = 0; i < materials.size(); ++i) {
        result.push_back(InstanceAt(i));
    }
    return result;
}

void Renderer::Deserialize(const Json& data) {
    for (const auto& name : JsonValue<std::vector<std::string>>(data, "materials", {})) {
        Material* material = Resources::Load<Material>(name);
        if (!material) {
            Log::Warning("A renderer names a missing material '{}'", name);
        }
        // Added even when missing, so later names keep their slot numbers; the mesh AddDrawItems
        // skips the empty slot. Names are appended to materials already present.
        materials.emplace_back(material);
    }
    castShadows = JsonValue(data, "castShadows", castShadows);
}

} // namespace engine
