#pragma once

#include "ui/services/OnlineServices.h"

namespace Module::Online {

// What the online services answer the UI.
class OnlineUiServices : public UiOnlineServices {
public:
    engine::Task<bool> CheckStatusSilent(bool useManualPortal) override;
};

} // namespace Module::Online
