/*
 * Lets the race core reach menus, the network check, notifications and FB logging through one
 * interface, without including their headers. Each call is forwarded directly and no state is
 * kept.
 */
#include "online/services/OnlineRaceServices.h"

#include "engine/resources/Resources.h"
#include "online/analytics/FB.h"
#include "online/bugs/BugReportsMenu.h"
#include "online/menus/MainMenu.h"
#include "online/menus/ProfileSyncMenu.h"
#include "online/net/NetChecker.h"
#include "online/notifications/NotificationsManager.h"
#include "online/profile/CreateProfileMenu.h"

namespace Module::Online {

bool OnlineRaceServices::IsOnline() {
    return NetChecker::IsOnline();
}

void OnlineRaceServices::ShowMainMenu() {
    MainMenu::Show();
}

// Loads the concrete NotificationsManager by resource name and returns it as the interface the
// race core knows.
Module::Core::MobileNotifications* OnlineRaceServices::LoadNotifications(const std::string& name) {
    return engine::Resources::Load<NotificationsManager>(name);
}

// A menu counts as open while its Instance is not null; CreateProfileMenuOpen uses the same test.
bool OnlineRaceServices::ProfileSyncMenuOpen() {
    return ProfileSyncMenu::Instance() != nullptr;
}

void OnlineRaceServices::ShowCreateProfileMenu() {
    CreateProfileMenu::Show(0.0f);
}

bool OnlineRaceServices::CreateProfileMenuOpen() {
    return CreateProfileMenu::Instance() != nullptr;
}

void OnlineRaceServices::LogTutorialBegin() {
    FB::LogTutorialBegin();
}

void OnlineRaceServices::CloseBugReportsMenu() {
    BugReportsMenu::Close(true);
}

} // namespace Module::Online
