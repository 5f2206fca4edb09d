#pragma once

#include "engine/core/Component.h"
#include "ui/menus/MenuType.h"
#include "ui/sound/UISound.h"

namespace Module::UI {

// Plays its menu-scene sound hook when its object is enabled, started, disabled or destroyed, as its trigger says.
// Data: {"delay", "sound": <UISound>}.
class UIMenuSoundTrigger : public engine::Component {
public:
    static constexpr const char* TypeName = "UIMenuSoundTrigger";

    float delay = 0.0f;
    UISound<Main> sound;

    void Play();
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
