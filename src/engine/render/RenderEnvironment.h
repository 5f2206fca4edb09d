#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/EnvironmentLight.h"
#include "engine/render/Material.h"

#include <optional>

namespace engine {

// A scene's sun, ambient light, fog and sky. The sun shines along its object's forward axis. The one enabled last
// lights every camera's pass; without one the back end keeps its own light.
// Data: {"sunColor": [r, g, b, a], "ambient": [...], "fog": true, "fogColor": [...], "fogStart": 100,
// "fogEnd": 600, "sky": "<material asset>", "shadows": true, "shadowDistance": 60, "shadowStrength": 0.7}.
class RenderEnvironment : public Component {
public:
    // The light of the environment in force, none without one.
    static std::optional<EnvironmentLight> Current();

    EnvironmentLight Light() const;

    void Deserialize(const Json& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    EnvironmentLight light;
    Ref<Material> sky;
};

} // namespace engine
