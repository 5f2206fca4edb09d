#pragma once

#include "data/services/ServiceSlot.h"
#include "engine/tasks/Task.h"

namespace Module::Core {

// What the race core asks of the start-up and online services: their menus and the connection checks. They install
// their implementation; without one the menus are not there and the device counts as online.
class RaceOnlineServices : public ServiceSlot<RaceOnlineServices> {
public:
    virtual ~RaceOnlineServices() = default;

    virtual void ShowMainMenu() {}
    virtual void ShowCreateProfileMenu() {}
    // Closes the bug-report menu, reopening the previous menu, when it is open.
    virtual void CloseBugReportsMenu() {}
    // The profile-creation menu / the profile sync menu is open.
    virtual bool CreateProfileMenuOpen() { return false; }
    virtual bool ProfileSyncMenuOpen() { return false; }

    // NetChecker.IsOnline: reachability and a probe that succeeded within the last minute.
    virtual bool IsOnline() { return true; }
    // NetworkCheck.CheckStatusSilent: an online check that shows nothing.
    virtual engine::Task<bool> CheckStatusSilent() { co_return true; }

    // FB.LogTutorialBegin: analytics is switched off in this build.
    virtual void LogTutorialBegin() {}
};

} // namespace Module::Core
