#include "hud/editors/EditControlSchemeMenu.h"

#include "ui/overlays/ConfirmationDialog.h"

namespace Module::UI {

void EditControlSchemeMenu::BackWith(bool saved) {
    if (saved) {
        SmoothClose({}, true);
        return;
    }
    // The dialog may outlive the menu (a scene change): the save runs only on a live menu.
    const engine::Ref<EditControlSchemeMenu> self = this;
    Callback<> save;
    save.Add(this, [self] {
        if (EditControlSchemeMenu* menu = self.Get()) {
            menu->editor.Save();
        }
    });
    Callback<> exit;
    exit.Add(this, [] { SmoothClose({}, true); });
    ConfirmationDialog::Create("Dialog.Title.EditLayout", "Dialog.Msg.SaveChanges")
        .SetPositiveButton("Button.SAVE", save)
        .SetNegativeButton("Button.EXIT", exit)
        .Display();
}

} // namespace Module::UI
