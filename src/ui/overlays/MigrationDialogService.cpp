/*
 * Connects the save-data migration to the popup menu: Install registers the service, which then
 * turns each request into a confirmation dialog and reports whether a popup is displayed.
 */
#include "ui/overlays/MigrationDialogService.h"

#include "ui/overlays/ConfirmationDialog.h"
#include "ui/overlays/PopupMenu.h"

namespace Module::UI {

void MigrationDialogService::Install() {
    // Static because the registry is handed a pointer to it, which must stay valid after Install
    // returns.
    static MigrationDialogService service;
    MigrationDialogServices::Install(&service);
}

void MigrationDialogService::ShowConfirmation(const std::string& titleKey, const std::string& messageKey,
                                              const std::string& buttonKey) {
    ConfirmationDialog::Create(titleKey, messageKey).SetPositiveButton(buttonKey).Display();
}

bool MigrationDialogService::IsPopupDisplayed() {
    return PopupMenu::Displaying();
}

} // namespace Module::UI
