#pragma once

#include "data/services/ServiceSlot.h"

#include <string>

// The popup the save-data migration shows before it resets a very old save. The UI installs the real dialog;
// the default shows nothing, so a headless run never waits for a player.
class MigrationDialogServices : public ServiceSlot<MigrationDialogServices> {
public:
    virtual ~MigrationDialogServices() = default;

    // A confirmation dialog with one positive button that only closes it.
    virtual void ShowConfirmation(const std::string& titleKey, const std::string& messageKey,
                                  const std::string& buttonKey) {
        (void)titleKey;
        (void)messageKey;
        (void)buttonKey;
    }
    // True while any popup is on screen.
    virtual bool IsPopupDisplayed() { return false; }
};
