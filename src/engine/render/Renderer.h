#pragma once

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

// Draws its object with materials. Headless nothing is drawn, but the state game code reads and writes is kept.
// Data: {"materials": ["<material asset>", ...]}.
class Renderer : public Component {
public:
    ~Renderer() override;

    // The world-space box around what it draws; a point at the object's position when it draws nothing.
    Bounds GetBounds() const;
    // Whether a camera sees it. There is no camera headless: visible while enabled on an active object.
    bool IsVisible() const { return IsActiveAndEnabled(); }

    // Shared materials may be used by many renderers; a change to one shows on all of them.
    std::vector<Material*> SharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& values);
    Material* SharedMaterial() const;
    void SetSharedMaterial(Material* value);
    // This renderer's own copy of the first (or every) shared material, made on first use and shown from then on.
    Material* GetMaterial();
    std::vector<Material*> GetMaterials();

    void Deserialize(const Json& data) override;

protected:
    // The drawn mesh's box in the object's local space, when there is a mesh.
    virtual std::optional<Bounds> LocalBounds() const { return std::nullopt; }

private:
    Material* InstanceAt(std::size_t index);

    std::vector<Ref<Material>> materials;
    std::vector<std::unique_ptr<Material>> instances;
};

} // namespace engine
