#pragma once

#include "data/services/ServiceSlot.h"
#include "engine/tasks/Task.h"

namespace Module::Core {

// What the race core asks of the start-up and online services: their menus, the connection checks and the local
// notification manager. They install their implementation; without one the menus are not there, the device counts
// as online and there is no notification manager.
class RaceOnlineServices : public ServiceSlot<RaceOnlineServices> {
public:
    virtual ~RaceOnlineServices() = default;

    virtual void ShowMainMenu() {}
    virtual void ShowCreateProfileMenu() {}
    // Closes the bug-report menu, reopening the previous menu, when it is open.
    virtual void CloseBugReportsMenu() {}

    // NetChecker.IsOnline: reachability and a probe that succeeded within the last minute.
    virtual bool IsOnline() { return true; }
    // NetworkCheck.CheckStatusSilent: an online check that shows nothing.
    virtual engine::Task<bool> CheckStatusSilent() { co_return true; }

    // The game manager has a notification manager (mobileNot).
    virtual bool HasNotificationsManager() { return false; }
    virtual void InitializeNotifications() {}
    virtual void ReleaseNotifications() {}
    virtual void NotificationsApplicationFocus(bool hasFocus) { (void)hasFocus; }
};

} // namespace Module::Core
