/*
 * Answers the UI's online requests by forwarding them to the network check, the bug report menu,
 * FB logging and the main menu.
 */
#include "online/services/OnlineUiServices.h"

#include "online/analytics/FB.h"
#include "online/bugs/SendBugReportMenu.h"
#include "online/menus/MainMenu.h"
#include "online/net/NetworkCheck.h"

namespace Module::Online {

// The result arrives only once the awaited check finishes, so callers must await it too.
engine::Task<bool> OnlineUiServices::CheckStatusSilent(bool useManualPortal) {
    co_return co_await NetworkCheck::CheckStatusSilent(useManualPortal);
}

void OnlineUiServices::OpenBugReportWithMessage(const std::string& message) {
    SendBugReportMenu::OpenWithMessage(message);
}

void OnlineUiServices::LogScreen(const std::string& screen) {
    FB::LogScreen(screen);
}

bool OnlineUiServices::MainMenuExists() {
    return MainMenu::Instance() != nullptr;
}

} // namespace Module::Online
