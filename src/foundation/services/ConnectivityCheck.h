#pragma once

#include "engine/tasks/Task.h"

#include <functional>

namespace OstrelLib::Utils {

// The online check with its dialogs, which the start-up subsystem provides and installs here at start-up. Until one
// is installed the device counts as online.
class ConnectivityCheck {
public:
    using StatusWithDialog = std::function<engine::Task<bool>(bool required, bool showLoadingUI, bool useManualPortal)>;

    // Returns the check installed before, so a scope can restore it; an empty one uninstalls.
    static StatusWithDialog Install(StatusWithDialog check);
    // The start-up subsystem has installed its check.
    static bool IsInstalled();
    // True when the device is online.
    static engine::Task<bool> GetStatusWithDialog(bool required, bool showLoadingUI, bool useManualPortal);
};

} // namespace OstrelLib::Utils
