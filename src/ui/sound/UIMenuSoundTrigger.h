#pragma once

#include "ui/menus/MenuType.h"
#include "ui/sound/UISoundTrigger.h"

namespace Module::UI {

// The menu scene's sound trigger; its sound, triggered or played, waits its delay. Data: {"delay", "sound"}.
class UIMenuSoundTrigger : public UISoundTrigger<Main> {
public:
    static constexpr const char* TypeName = "UIMenuSoundTrigger";

    float delay = 0.0f;

    void Play();
    void Deserialize(const engine::Json& data) override;

protected:
    void PlayTriggered() override { Play(); }
};

} // namespace Module::UI
