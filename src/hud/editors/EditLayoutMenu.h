#pragma once

#include "hud/editors/LayoutEditorMenu.h"

namespace Module::UI {

// The layout editor of a race, opened from the race's settings. Back drops unsaved changes.
class EditLayoutMenu : public LayoutEditorMenu<EditLayoutMenu, Ingame> {
public:
    static constexpr const char* TypeName = "EditLayoutMenu";

    void BackWith(bool saved) {
        (void)saved;
        SmoothClose({}, true);
    }
};

} // namespace Module::UI
