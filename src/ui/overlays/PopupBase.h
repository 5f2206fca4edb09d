#pragma once

#include "engine/core/Component.h"

namespace Module::UI {

// The base of the overlays that are not menus (cover, notice, connection-lost dialog, loading screen, race
// countdown). While any of them is enabled the back key does nothing and the UI counts as busy.
class PopupBase : public engine::Component {
public:
    // An overlay is enabled. Enabled overlays are counted, so the flag stays set while a second one is still up.
    static bool Active();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Module::UI
