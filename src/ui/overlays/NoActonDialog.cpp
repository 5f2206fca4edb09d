/*
 * Builds an information dialog with a preset OK button and passes it to the popup menu.
 */
#include "ui/overlays/NoActonDialog.h"

#include "ui/overlays/PopupMenu.h"

#include <memory>

namespace Module::UI {

NoActonDialog::NoActonDialog(const std::string& title, std::string message)
    : DialogRecord(KeyOr(title, "Dialog.Title.Info"), std::move(message)) {
    positiveButtonActive = true;
    positiveButtonText = "Button.OK";
}

void NoActonDialog::Display() const {
    // Hands over a shared copy, because the static Display calls this on a temporary that is gone
    // when the statement ends.
    PopupMenu::DisplayDialog(std::make_shared<NoActonDialog>(*this), 0.0f);
}

void NoActonDialog::Display(const std::string& titleKey, const std::string& messageKey) {
    NoActonDialog(titleKey, messageKey).Display();
}

} // namespace Module::UI
