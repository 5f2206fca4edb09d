#pragma once

#include "ui/services/ModeServices.h"

namespace Module::Core {

// The settings assets the collection menus wait for.
class ModeUiServices : public UiModeServices {
public:
    bool SettingsLoaded(ModeSettings which) override;
    void LoadSettings(ModeSettings which) override;
};

} // namespace Module::Core
