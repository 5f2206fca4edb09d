#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

namespace engine {

// The sky a camera on the same object paints when it clears to the skybox. Data: {"material": "<material asset>"}.
class Skybox : public Component {
public:
    Material* GetMaterial() const { return material.Get(); }
    void SetMaterial(Material* value) { material = value; }

    void Deserialize(const Json& data) override;

private:
    Ref<Material> material;
};

} // namespace engine
