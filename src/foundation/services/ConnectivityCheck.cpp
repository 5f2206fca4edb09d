#include "foundation/services/ConnectivityCheck.h"

#include "engine/core/StaticState.h"

#include <utility>

namespace OstrelLib::Utils {

namespace {
ConnectivityCheck::StatusWithDialog installed;
[[maybe_unused]] const bool installedResetRegistered = engine::StaticState::AddReset([] { installed = nullptr; });
} // namespace

ConnectivityCheck::StatusWithDialog ConnectivityCheck::Install(StatusWithDialog check) {
    return std::exchange(installed, std::move(check));
}

bool ConnectivityCheck::IsInstalled() {
    return static_cast<bool>(installed);
}

engine::Task<bool> ConnectivityCheck::GetStatusWithDialog(bool required, bool showLoadingUI, bool useManualPortal) {
    if (!installed) {
        co_return true;
    }
    // A coroutine lambda's task reads the lambda's captures: this copy keeps them alive until it ends, even if the
    // check is replaced meanwhile.
    StatusWithDialog check = installed;
    co_return co_await check(required, showLoadingUI, useManualPortal);
}

} // namespace OstrelLib::Utils
