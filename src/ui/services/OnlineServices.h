#pragma once

#include "data/services/ServiceSlot.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <string>

// What the UI needs of the online services, declared here for them to use.

// How a call to the backend ended.
enum class CloudResponse : std::uint8_t {
    None = 0,
    Success = 1,
    GMSSignInError = 2,
    GMSWrongUser = 3,
    SSLError = 4,
    ServerMaintenanceError = 5,
    ServerError = 6,
    SilentError = 7,
    DownloadError = 8,
    DeletedProfile = 9,
    UserBlocked = 10,
    AccountConflict = 11,
    Unknown = 12,
    JsonError = 13,
    Downloaded = 14,
};

// The kind of a content page.
enum class ContentType : std::uint8_t {
    Privacy = 0,
    SuportAccount = 1,
    SupportPurchases = 2,
    SupportIssues = 3,
    Licenses = 4,
    Changes = 5,
};

// The calls of the UI into the online services. The do-nothing service stands for "no online services": analytics
// is off and no main menu exists.
class UiOnlineServices : public ServiceSlot<UiOnlineServices> {
public:
    virtual ~UiOnlineServices() = default;

    // Reports a screen view to analytics (FB.LogScreen); analytics is switched off in this build.
    virtual void LogScreen(const std::string& screen) { (void)screen; }
    // The main menu's single instance exists (it is then the bottom of the menu stack).
    virtual bool MainMenuExists() { return false; }
    // Opens the bug-report form filled with the message as plain text (SendBugReportMenu.OpenWithMessage); there
    // is no form without online services.
    virtual void OpenBugReportWithMessage(const std::string& message) { (void)message; }
    // The text of a content page (ContentData.GetContent): the language's text asset for the support and licence
    // pages, the change log downloaded from the backend for Changes; false and no text when there is none.
    virtual bool GetContent(ContentType type, std::string& text) {
        (void)type;
        text.clear();
        return false;
    }
    // An online check that shows nothing of its own (NetworkCheck.CheckStatusSilent): true when the device is
    // online. Without online services there is nothing to wait for, so it answers online.
    virtual engine::Task<bool> CheckStatusSilent(bool useManualPortal) {
        (void)useManualPortal;
        co_return true;
    }
};
