#pragma once

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

// Draws its object with materials: each frame every camera that sees it lists it for the drawing back end (which
// headless draws nothing). Data: {"materials": ["<material asset>", ...], "castShadows": false}.
class Renderer : public Component {
public:
    ~Renderer() override;

    // The world-space box around what it draws; a point at the object's position when it draws nothing.
    Bounds GetBounds() const;
    // Whether a camera drew it in the last frame. Without any camera (tools, tests) it counts as visible while
    // enabled on an active object, so game code that skips work for unseen objects still runs.
    bool IsVisible() const;
    // Work that moves its object and shows only in drawing (a wheel's mesh placed while no camera draws it): done
    // before the renderer is next placed for drawing or asked for its bounds, unless owed anew or dropped (null).
    void OwePlacement(std::function<void()> work) { owedPlacement = std::move(work); }

    // Shared materials may be used by many renderers; a change to one shows on all of them.
    std::vector<Material*> SharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& values);
    Material* SharedMaterial() const;
    void SetSharedMaterial(Material* value);
    // This renderer's own copy of the first (or every) shared material, made on first use and shown from then on.
    Material* GetMaterial();
    std::vector<Material*> GetMaterials();
    // Whether it casts the scene sun's shadow (off by default: the cars keep their own projected shadows).
    bool CastsShadows() const { return castShadows; }
    void SetCastShadows(bool value) { castShadows = value; }

    void Deserialize(const Json& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

    // The mesh it draws with each material, if it draws one.
    virtual const Mesh* DrawnMesh() const { return nullptr; }
    // What it draws in the object's local space; by default the drawn mesh's box.
    virtual std::optional<Bounds> LocalBounds() const;
    // Appends its draw items for a camera, placed at localToWorld; the render system sorts them afterwards.
    virtual void AddDrawItems(CameraPass& pass, const Matrix4x4& localToWorld) const;

private:
    friend class RenderSystem;

    Material* InstanceAt(std::size_t index);
    // The world box around what it draws when placed at localToWorld.
    Bounds BoundsAt(const Matrix4x4& localToWorld) const;
    void PayOwedPlacement() const;

    std::vector<Ref<Material>> materials;
    std::vector<std::unique_ptr<Material>> instances;
    // The frame a camera last drew it, or -1.
    std::int64_t lastDrawnFrame = -1;
    mutable std::function<void()> owedPlacement;
    bool castShadows = false;
};

} // namespace engine
