#pragma once

#include "engine/tasks/Task.h"

namespace Module::Online {

// The one way the game asks whether it is online: the probe's cached answer when fresh, else one probe run that
// every other caller meanwhile waits for (at most 6 s), and in the dialog form the interface of being offline: the
// "connecting" cover, then a notice or the blocking no-connection dialog. Main thread only.
class NetworkCheck {
public:
    // A caller waits for another's run this long in game time, and never longer than this in real time.
    static constexpr float SharedWaitSeconds = 6;
    static constexpr float SharedWaitRealSeconds = 22;
    // A run's flag is lowered this long (game time) after its object is disposed.
    static constexpr float DisposeDelaySeconds = 1;
    static constexpr const char* ConnectingKey = "Cover.ConnectingServer";
    static constexpr const char* OfflineKey = "Notify.Err.Net";

    NetworkCheck() = default;
    NetworkCheck(const NetworkCheck&) = delete;
    NetworkCheck& operator=(const NetworkCheck&) = delete;

    // Online or not, showing nothing. Fails with engine::OperationCanceledException when another caller's run
    // outlasts the shared wait.
    static engine::Task<bool> CheckStatusSilent(bool useManualPortal = false);
    // Online or not as the probe found it; offline shows the notice, or with `required` the no-connection dialog
    // and returns only once it has closed. The time-out error as above, the cover hidden first.
    static engine::Task<bool> GetStatusWithDialog(bool required, bool showLoadingUI = false,
                                                  bool useManualPortal = false);

    // A run started here is in progress (or ended less than a second ago, for a silent run).
    static bool IsChecking() { return isChecking; }
    static void ResetShared() { isChecking = false; }

private:
    engine::Task<bool> GetStatusSilent(bool manualUrl);
    engine::Task<bool> GetStatusWithDialog2(bool required, bool useManualPortal);
    static engine::Task<void> WaitForRunningCheck();
    static engine::Task<void> ConnectionRequiredDialog();
    static void ConnectionLostNotify();
    // Lowers the flag a second later, without the caller waiting.
    void Dispose();
    static engine::Task<void> DestroyAsync();

    static inline bool isChecking = false;
};

} // namespace Module::Online
