#include "online/services/OnlineRaceServices.h"

#include "online/net/NetChecker.h"

namespace Module::Online {

bool OnlineRaceServices::IsOnline() {
    return NetChecker::IsOnline();
}

} // namespace Module::Online
