#include "ui/sound/UIAudio.h"

#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace Module::UI {

void from_json(const engine::Json& data, UIAudio& audio) {
    audio.category = engine::ReadEnum(data, "category", AudioCategoryNames, audio.category);
    const std::string clipName = engine::JsonValue<std::string>(data, "clip", "");
    audio.clip = clipName.empty() ? nullptr : engine::Resources::Load<engine::AudioClip>(clipName);
    audio.volume = engine::JsonValue(data, "volume", audio.volume);
    audio.alwaysPlay = engine::JsonValue(data, "alwaysPlay", audio.alwaysPlay);
    audio.loop = engine::JsonValue(data, "loop", audio.loop);
}

} // namespace Module::UI
