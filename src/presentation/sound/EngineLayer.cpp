#include "presentation/sound/EngineLayer.h"

#include "engine/core/Json.h"
#include "engine/resources/Resources.h"

#include <string>

namespace Module::Audio {

void EngineLayer::Read(const engine::Json& data, const char* clipKey, const char* curvePrefix) {
    const std::string name = engine::JsonValue(data, clipKey, std::string());
    clip = name.empty() ? nullptr : engine::Resources::Load<engine::AudioClip>(name);
    const std::string prefix = curvePrefix;
    if (const auto volume = data.find(prefix + "VolCurve"); volume != data.end()) {
        volCurve = volume->get<engine::AnimationCurve>();
    }
    if (const auto pitch = data.find(prefix + "PitchCurve"); pitch != data.end()) {
        pitchCurve = pitch->get<engine::AnimationCurve>();
    }
}

} // namespace Module::Audio
