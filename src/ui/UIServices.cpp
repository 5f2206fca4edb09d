/*
 * Installs the localization, car UI and migration dialog services in that order, for startup code
 * to call once.
 */
#include "ui/UIServices.h"

#include "ui/localization/LocalizationService.h"
#include "ui/overlays/CarUiService.h"
#include "ui/overlays/MigrationDialogService.h"

namespace Module::UI {

void InstallUIServices() {
    Localization::LocalizationService::Install();
    CarUiService::Install();
    MigrationDialogService::Install();
}

} // namespace Module::UI
