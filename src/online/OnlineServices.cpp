/*
 * Creates the online implementations of the service interfaces and installs them where the lower
 * subsystems look them up, together with the backend authorizer and the connection check.
 */
#include "online/OnlineServices.h"

#include "foundation/services/ConnectivityCheck.h"
#include "online/backend/BackendCredentials.h"
#include "online/net/NetworkCheck.h"
#include "online/services/OnlineCarServices.h"
#include "online/services/OnlineDataServices.h"
#include "online/services/OnlineModesServices.h"
#include "online/services/OnlineRaceServices.h"
#include "online/services/OnlineUiServices.h"

namespace Module::Online {

void InstallOnlineServices() {
    // Function statics, because the Install calls below take their addresses: plain locals would
    // be gone once this function returns. A second call installs the same objects again.
    static OnlineUiServices ui;
    static OnlineRaceServices race;
    static OnlineDataServices data;
    static OnlineCarServices cars;
    static OnlineModesServices modes;
    OnlineServices::Install(&data);
    UiOnlineServices::Install(&ui);
    Module::Core::RaceOnlineServices::Install(&race);
    CarOnlineServices::Install(&cars);
    Module::Core::ModesOnlineServices::Install(&modes);
    BackendCredentials::Install();
    OstrelLib::Utils::ConnectivityCheck::Install([](bool required, bool showLoadingUI, bool useManualPortal) {
        return NetworkCheck::GetStatusWithDialog(required, showLoadingUI, useManualPortal);
    });
}

} // namespace Module::Online
