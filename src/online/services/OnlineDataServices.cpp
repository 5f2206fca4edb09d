/*
 * Forwards the player data's requests to two places: logs and cache clearing go to OstrelCloud,
 * notices to PlayerMessages. It keeps no state of its own.
 */
#include "online/services/OnlineDataServices.h"

#include "online/backend/OstrelCloud.h"
#include "online/inbox/PlayerMessageData.h"
#include "online/inbox/PlayerMessages.h"

namespace Module::Online {

void OnlineDataServices::SendLog(const std::string& location, const std::string& problem) {
    OstrelCloud::SendLog(location, problem);
}

void OnlineDataServices::SendDiskFullWarning() {
    PlayerMessages::SendDiskFullWarning();
}

void OnlineDataServices::ClearCache() {
    OstrelCloud::ClearCache();
}

// The message is built by PlayerMessageData and then added to the inbox, as for the expired
// try-car order below.
void OnlineDataServices::SendPurchaseVerifiedMessage(const std::string& productName, const std::string& bonus) {
    PlayerMessages::AddMessage(PlayerMessageData::CreatePurchaseVerifiedMsg(productName, bonus));
}

void OnlineDataServices::SendTryCarOrderExpiredMessage() {
    PlayerMessages::AddMessage(PlayerMessageData::CreateTryCarOrderExpiredMessage());
}

} // namespace Module::Online
