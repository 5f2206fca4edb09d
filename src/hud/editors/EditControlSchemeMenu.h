#pragma once

#include "hud/editors/LayoutEditorMenu.h"

namespace Module::UI {

// The layout editor of the main menu, opened from the options. Back with unsaved changes asks whether to save.
class EditControlSchemeMenu : public LayoutEditorMenu<EditControlSchemeMenu, Main> {
public:
    static constexpr const char* TypeName = "EditControlSchemeMenu";

    bool CanDragSymmetric() const { return SymmetricOn(); }
    void BackWith(bool saved);
};

} // namespace Module::UI
