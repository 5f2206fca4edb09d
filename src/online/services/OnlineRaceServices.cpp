#include "online/services/OnlineRaceServices.h"

#include "online/net/NetChecker.h"
#include "online/net/NetworkCheck.h"

namespace Module::Online {

bool OnlineRaceServices::IsOnline() {
    return NetChecker::IsOnline();
}

engine::Task<bool> OnlineRaceServices::CheckStatusSilent() {
    co_return co_await NetworkCheck::CheckStatusSilent();
}

} // namespace Module::Online
