/*
 * Assembles a general dialog through setters that return the dialog itself for chaining, then
 * passes a shared copy to PopupMenu.
 */
#include "ui/overlays/ConfirmationDialog.h"

#include "ui/overlays/PopupMenu.h"

#include <memory>

namespace Module::UI {

ConfirmationDialog ConfirmationDialog::Create(const std::string& title, const std::string& message) {
    return ConfirmationDialog(title, message);
}

ConfirmationDialog& ConfirmationDialog::SetPositiveButton(const std::string& buttonKey, const Callback<>& action) {
    AddPositiveButton(buttonKey, action);
    return *this;
}

ConfirmationDialog& ConfirmationDialog::SetNegativeButton(const std::string& buttonKey, const Callback<>& action) {
    negativeButtonActive = true;
    negativeButtonText = KeyOr(buttonKey, "Button.CANCEL");
    // Added, not replaced: a second call changes the label but keeps the earlier action in the
    // event.
    negativeButtonEvent += action;
    return *this;
}

ConfirmationDialog& ConfirmationDialog::SetCloseButton(const Callback<>& callback) {
    AddCloseButton(callback);
    return *this;
}

void ConfirmationDialog::Display() const {
    // The copy lets a temporary built by chained calls end right after Display.
    PopupMenu::DisplayDialog(std::make_shared<ConfirmationDialog>(*this), 0.0f);
}

} // namespace Module::UI
