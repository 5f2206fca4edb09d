#pragma once

#include "data/services/MigrationDialogServices.h"

namespace Module::UI {

// The save-data migration's popup, shown as a confirmation dialog through the popup menu.
class MigrationDialogService : public MigrationDialogServices {
public:
    // Makes the popup menu the migration's dialog.
    static void Install();
    void ShowConfirmation(const std::string& titleKey, const std::string& messageKey,
                          const std::string& buttonKey) override;
    bool IsPopupDisplayed() override;
};

} // namespace Module::UI
