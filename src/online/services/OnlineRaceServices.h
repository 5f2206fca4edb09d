/*
 * Declares the race core's online service as overrides of its interface, so the race core depends
 * on that base class alone and the menu and network headers stay in the source file.
 */
#pragma once

#include "race/services/RaceOnlineServices.h"

namespace Module::Online {

// What the online services answer the race core.
class OnlineRaceServices : public Module::Core::RaceOnlineServices {
public:
    bool IsOnline() override;
    void CloseBugReportsMenu() override;
    void ShowMainMenu() override;
    bool ProfileSyncMenuOpen() override;
    void ShowCreateProfileMenu() override;
    bool CreateProfileMenuOpen() override;
    void LogTutorialBegin() override;
    Module::Core::MobileNotifications* LoadNotifications(const std::string& name) override;
};

} // namespace Module::Online
