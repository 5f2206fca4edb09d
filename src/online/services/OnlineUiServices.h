#pragma once

#include "ui/services/OnlineServices.h"

namespace Module::Online {

// What the online services answer the UI.
class OnlineUiServices : public UiOnlineServices {
public:
    engine::Task<bool> CheckStatusSilent(bool useManualPortal) override;
    void OpenBugReportWithMessage(const std::string& message) override;
    bool MainMenuExists() override;
    void LogScreen(const std::string& screen) override;
};

} // namespace Module::Online
