#include "online/services/OnlineUiServices.h"

#include "online/net/NetworkCheck.h"

namespace Module::Online {

engine::Task<bool> OnlineUiServices::CheckStatusSilent(bool useManualPortal) {
    co_return co_await NetworkCheck::CheckStatusSilent(useManualPortal);
}

} // namespace Module::Online
