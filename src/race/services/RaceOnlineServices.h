#pragma once

#include "data/services/ServiceSlot.h"

#include <string>

namespace Module::Core {

class MobileNotifications;

// What the race core asks of the start-up and online services beyond what the UI asks of them: their menus and the
// connection state. They install their implementation; without one the menus are not there and the device counts
// as online.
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

    // The notification manager asset of the name; none without the online services.
    virtual MobileNotifications* LoadNotifications(const std::string&) { return nullptr; }

    // FB.LogTutorialBegin: analytics is switched off in this build.
    virtual void LogTutorialBegin() {}
};

} // namespace Module::Core
