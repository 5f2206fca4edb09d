/*
 * Keeps a list of enabled environments and builds the light of a pass from its last entry.
 * OnEnable appends and OnDisable removes the entry from wherever it sits, so disabling the newest
 * brings the one enabled before it back into force. Deserialize fills the stored light from data,
 * while Light() adds the sun direction and sky at each call, so turning the object shows in the
 * next pass built.
 */
#include "engine/render/RenderEnvironment.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/JsonVectors.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Enabled environments in the order they were enabled; the last is in force.
std::vector<RenderEnvironment*>& Enabled() {
    static std::vector<RenderEnvironment*> environments;
    return environments;
}

} // namespace

std::optional<EnvironmentLight> RenderEnvironment::Current() {
    if (Enabled().empty()) {
        return std::nullopt;
    }
    return Enabled().back()->Light();
}

EnvironmentLight RenderEnvironment::Light() const {
    EnvironmentLight value = light;
    const Vector3 forward = GetTransform().Forward().Normalized();
    // Falls back to straight down when normalizing leaves no direction.
    value.sunDirection = forward == Vector3::Zero() ? Vector3::Down() : forward;
    value.sky = sky.Get();
    return value;
}

void RenderEnvironment::OnEnable() {
    Enabled().push_back(this);
}

void RenderEnvironment::OnDisable() {
    std::erase(Enabled(), this);
}

void RenderEnvironment::Deserialize(const Json& data) {
    light.sunColor = ReadColor(data, "sunColor", light.sunColor);
    light.ambient = ReadColor(data, "ambient", light.ambient);
    light.fog = JsonValue(data, "fog", light.fog);
    light.fogColor = ReadColor(data, "fogColor", light.fogColor);
    light.fogStart = std::max(0.0f, JsonValue(data, "fogStart", light.fogStart));
    // Limited by the start just read, so the order matters: a start of 100 with an end of 50 gives
    // 100 for both.
    light.fogEnd = std::max(light.fogStart, JsonValue(data, "fogEnd", light.fogEnd));
    light.shadows = JsonValue(data, "shadows", light.shadows);
    light.shadowDistance = std::clamp(JsonValue(data, "shadowDistance", light.shadowDistance), 1.0f, 1000.0f);
    light.shadowStrength = std::clamp(JsonValue(data, "shadowStrength", light.shadowStrength), 0.0f, 1.0f);
    const std::string name = JsonValue<std::string>(data, "sky", "");
    if (!name.empty()) {
        sky = Resources::Load<Material>(name);
        if (!sky) {
            Log::Warning("An environment names a missing sky material '{}'; the sky is the camera's colour", name);
        }
    }
}

} // namespace engine
