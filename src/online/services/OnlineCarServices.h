#pragma once

#include "cars/services/CarOnlineServices.h"

namespace Module::Online {

// What the online services answer the catalogue cars.
class OnlineCarServices : public CarOnlineServices {
public:
    void LogCarUnlock(const std::string& analyticsName) override;
};

} // namespace Module::Online
