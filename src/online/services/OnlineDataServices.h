#pragma once

#include "data/services/OnlineServices.h"

namespace Module::Online {

// What the online services answer the player data: the backend client's log and cache, the inbox's notices.
class OnlineDataServices : public OnlineServices {
public:
    void SendLog(const std::string& location, const std::string& problem) override;
    void SendDiskFullWarning() override;
    void ClearCache() override;
    void SendPurchaseVerifiedMessage(const std::string& productName, const std::string& bonus) override;
    void SendTryCarOrderExpiredMessage() override;
};

} // namespace Module::Online
