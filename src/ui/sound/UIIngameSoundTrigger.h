#pragma once

#include "ui/menus/MenuType.h"
#include "ui/sound/UISoundTrigger.h"

namespace Module::UI {

// The race scene's sound trigger; a triggered sound plays at once.
class UIIngameSoundTrigger : public UISoundTrigger<Ingame> {
public:
    static constexpr const char* TypeName = "UIIngameSoundTrigger";

    void Play(float delay = 0.0f);
};

} // namespace Module::UI
