#include "hud/editors/EditControlSchemeMenu.h"

#include "ui/overlays/ConfirmationDialog.h"

namespace Module::UI {

void EditControlSchemeMenu::BackWith(bool saved) {
    if (saved) {
        SmoothClose({}, true);
        return;
    }
    Callback<> save;
    save.Add(this, [this] { editor.Save(); });
    Callback<> exit;
    exit.Add(this, [] { SmoothClose({}, true); });
    ConfirmationDialog::Create("Dialog.Title.EditLayout", "Dialog.Msg.SaveChanges")
        .SetPositiveButton("Button.SAVE", save)
        .SetNegativeButton("Button.EXIT", exit)
        .Display();
}

} // namespace Module::UI
