/*
 * Passes car unlocks from the catalogue cars on to FB logging.
 */
#include "online/services/OnlineCarServices.h"

#include "online/analytics/FB.h"

namespace Module::Online {

void OnlineCarServices::LogCarUnlock(const std::string& analyticsName) {
    FB::LogCarUnlock(analyticsName);
}

} // namespace Module::Online
