#pragma once

#include "engine/core/Component.h"
#include "ui/menus/MenuType.h"
#include "ui/sound/UISound.h"

namespace Module::UI {

// Plays its race-scene sound hook when its object is enabled, started, disabled or destroyed, as its trigger says.
// Data: {"sound": <UISound>}.
class UIIngameSoundTrigger : public engine::Component {
public:
    static constexpr const char* TypeName = "UIIngameSoundTrigger";

    UISound<Ingame> sound;

    void Play(float delay = 0.0f);
    void Deserialize(const engine::Json& data) override;

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PlayOn(PlaySoundTrigger moment);
};

} // namespace Module::UI
