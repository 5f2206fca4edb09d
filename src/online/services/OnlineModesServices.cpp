/*
 * Passes level-ups from the game modes on to FB logging.
 */
#include "online/services/OnlineModesServices.h"

#include "online/analytics/FB.h"

namespace Module::Online {

void OnlineModesServices::LogLevelUp(int level) {
    FB::LogLevelUp(level);
}

} // namespace Module::Online
