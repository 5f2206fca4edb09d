#include "online/services/OnlineRaceServices.h"

#include "online/analytics/FB.h"
#include "online/bugs/BugReportsMenu.h"
#include "online/menus/MainMenu.h"
#include "online/menus/ProfileSyncMenu.h"
#include "online/net/NetChecker.h"

namespace Module::Online {

bool OnlineRaceServices::IsOnline() {
    return NetChecker::IsOnline();
}

void OnlineRaceServices::ShowMainMenu() {
    MainMenu::Show();
}

bool OnlineRaceServices::ProfileSyncMenuOpen() {
    return ProfileSyncMenu::Instance() != nullptr;
}

void OnlineRaceServices::LogTutorialBegin() {
    FB::LogTutorialBegin();
}

void OnlineRaceServices::CloseBugReportsMenu() {
    BugReportsMenu::Close(true);
}

} // namespace Module::Online
